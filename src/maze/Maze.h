#pragma once
// One maze of a level in the scene: its set-up for a level and sub-level,
// its pieces and its balls. What happens in play (the turn, the tilt, the
// balls out and their score, the end of the sub-level) is decided by its
// rules (MazeRules) and reported to its listener after the physics step;
// this class shows the pose and finds which balls are out.
//
// The builders that place its pieces, the level catalogue, the fill and guide
// pieces and the balls are members too; their bodies live in the Maze*.cpp
// files named after them.
#include <vector>

#include "common/Pool.h"
#include "engine/scene/Material.h"
#include "engine/scene/SceneObject.h"
#include "maze/MazeListener.h"
#include "maze/MazeRules.h"

class Ball;
class MazeListener;
class FollowPart;
class MazeGraph;
struct LevelParams;

class Maze : public engine::Component {
public:
    // Scene references.
    std::shared_ptr<engine::Material> backsideMaterial;
    Pool* mazeParts = nullptr;
    Pool* cylindersParts = nullptr;
    Pool* cornersParts = nullptr;
    Pool* ballsPool = nullptr;
    Pool* trianglesPool = nullptr;
    Pool* hexasPool = nullptr;
    engine::SceneObject* balls = nullptr;
    std::vector<Ball*> ballsList;
    engine::SceneObject* frontKeeper = nullptr;
    engine::SceneObject* backKeeper = nullptr;
    // Told of every ball out and of the sub-level's end; set by the game.
    MazeListener* listener = nullptr;
    // Balls every level gets beyond its own count: the stored reward balls,
    // or under cohort::Incremental the idle income's ball upgrades, which replace
    // the level steps. Handed in by the game before a build or a refresh.
    int ballBonus = 0;
    Pool* followPartsPool = nullptr;
    Pool* followTrianglePartsPool = nullptr;
    Pool* followHexaPartsPool = nullptr;
    FollowPart* circleMiddleFollowPart = nullptr;
    FollowPart* squareMiddleFollowPart = nullptr;
    std::vector<engine::SceneObject*> backsides;

    static int ballMult;
    static int minBallsCnt;

    Maze();
    Maze(const Maze&) = delete;
    Maze& operator=(const Maze&) = delete;
    void Awake() override;
    void FixedUpdate() override;

    // Runtime.
    void Init(int level, int subLevel, float gOffset, bool isPerfEnabled);
    // Init with the spacing and mode the level's shape gives, as the game does.
    void InitForLevel(int level, int subLevel);
    void SetTargetXRotation(float value, bool isImmediate);
    void HandleDelta(float delta);
    void Pause() { _rules.Pause(); }
    void Resume();
    void Complete();
    void TurnCollider(bool isEnabled);
    int GetTotalBalls() const { return _rules.GetTotalBalls(); }
    int GetCompleteBalls() const { return _rules.GetCompleteBalls(); }
    bool IsActive() const { return _rules.IsActive(); }
    float GetPerfectMultiplier() const { return _perfectMultiplier; }
    float GetFirstBallTime() const { return _rules.GetFirstBallTime(); }

    // Level catalogue.
    void GenerateLevel(int level, int subLevel);
    // The family builders take the catalogue's choice (maze/LevelCatalogue.h),
    // which has made every seeded draw before the generator's.
    void GenerateLevelCircle(MazeGraph& graph, const LevelParams& params);
    void GenerateLevelSquare(MazeGraph& graph, int level, const LevelParams& params);
    void GenerateLevelHexa(MazeGraph& graph, const LevelParams& params);
    void GenerateLevelTriangle(MazeGraph& graph, int level, const LevelParams& params);
    void GenerateLevelBoss(MazeGraph& graph, const LevelParams& params);
    void GenerateHandMade(int level, int subLevel);

    // Hand-made levels.
    void GenerateLevel1(int subLevel);
    void GenerateLevel2(int subLevel);
    void GenerateLevel3(MazeGraph& graph, const LevelParams& params);
    void GenerateLevel4(int subLevel);
    void GenerateLevel5(int subLevel);
    void GenerateLevel6(int subLevel);
    void GenerateLevel7(int subLevel);
    void GenerateLevel9(int subLevel);

    // Geometry builders (maze coordinates; angles clockwise from +y).
    void GenerateSegment(engine::Vec2 point1, engine::Vec2 point2, float depth = 0.4f,
                         float additionalDepth = 0.4f);
    void GenerateLerp(float radius, float angleFrom, float angleTo, float depth, float diff = 4);
    void GenerateBlock(float radius1, float radius2, float angle, float depth = 1);
    void GenerateCircle(float radius, int chainsCnt, std::vector<int> brokenChains,
                        float depth = 1);
    void GenerateCornerArc(float angle, float radius, bool isLeft, bool isUp, float depth);
    void SetBackside(int what, float size);

    // Fill and guide pieces.
    void FollowPartsInit();
    void AllocateFollowStart(int type, engine::Vec3 scale);
    // Moves the start block behind the blocks built so far (a blind corridor).
    void MoveStartBlockLast();
    void GenerateFillArc(float radius1, float radius2, float angleFrom, float angleTo);
    void GenerateFillRect(engine::Vec3 point1, engine::Vec3 point2);
    void GenerateFilledTriangle(engine::Vec3 point, float size, bool isUp);
    void GenerateFilledHexa(engine::Vec3 point, float size);
    void GenerateFollowArc(float radius1, float radius2, float angleFrom, float angleTo);
    void GenerateFollowArcRec(float radius1, float radius2, float angleFrom, float angleTo);
    void GenerateFollowRect(engine::Vec3 point1, engine::Vec3 point2);
    void GenerateFollowTriangle(engine::Vec3 point, float size, bool isUp, bool overrideLast);
    void GenerateFollowHexa(engine::Vec3 point, float size, bool overrideLast);

    // Balls.
    // The level's own ball count, before any bonus balls.
    static int LevelBallsCnt(int level);
    int GetBallsCnt(int level) const;
    static engine::Rgba GetBallColorById(int id);
    void GenerateBalls();
    void RefreshBalls(int level, bool reload);
    void CleanBalls();

    // Read-outs for the game flow, tests and the solver.
    float currentRotation() const { return _rules.currentRotation(); }
    float targetRotation() const { return _rules.targetRotation(); }
    float currentXRotation() const { return _rules.currentXRotation(); }
    float secureExit() const { return _secureExit; }
    int ballsCnt() const { return _ballsCnt; }
    float ballsScale() const { return _ballsScale; }
    engine::Vec3 ballsCentre() const { return _ballsCentre; }
    bool isPerfEnabled() const { return _isPerfEnabled; }
    const std::vector<std::vector<FollowPart*>>& followPartBlocks() const {
        return _followPartBlocks;
    }
    int followPartIndex() const { return _followPartIndex; }
    // Pieces a pool could not hand out during the last build (logged once).
    int skippedPieces() const { return _skippedPieces; }

private:
    // A piece from the pool, or nullptr (reported once per build).
    IPoolable* Take(Pool* pool);
    // Hands the rules' reports on to the listener after the physics step,
    // so the listener never acts on a world that is half stepped.
    struct AfterStep : MazeListener {
        Maze* maze = nullptr;
        void OnBallOut(std::int64_t amount, int shown) override;
        void OnSubLevelDone(std::int64_t amount, int shown) override;
    };

    void ScanBalls();
    void UnlockFollowBlocks();
    void SectorPieces(Pool* pool, bool follow, float radius1, float radius2, float angleFrom,
                      float angleTo);

    std::vector<std::vector<FollowPart*>> _followPartBlocks;
    int _followPartIndex = 0;
    MazeRules _rules;
    AfterStep _afterStep;
    float _perfectMultiplier = 1;
    float _ballsScale = 1;
    engine::Vec3 _ballsCentre{0};
    float _secureExit = 25;
    int _ballsCnt = 0;
    bool _isPerfEnabled = false;
    int _level = 1;
    int _skippedPieces = 0;
    bool _reportedSkip = false;
    bool _poseWritten = false;
};
