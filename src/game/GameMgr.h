#pragma once
// Prepares and runs one level: a column of two or three mazes held by the
// keeper, the ending decoration below, the camera, the palette, the skip
// offer and the watch on the current maze; and the timed sequences that
// chain the sub-levels and end the level.
#include <memory>
#include <vector>

#include "common/Palette.h"
#include "engine/render/Light.h"
#include "engine/scene/Material.h"
#include "engine/scene/SceneObject.h"
#include "engine/sequence/Sequence.h"
#include "engine/ui/Graphic.h"
#include "game/LevelIncome.h"
#include "maze/LevelShape.h"
#include "maze/MazeListener.h"
#include "maze/TurnRules.h"
#include "storage/SubLevelResume.h"

class LevelMgr;
class Maze;
class Pool;
class GameScreens;
class ScoreIncrementDisplay;
class SkipOffer;
class RewardOffer;
class FinishAnimation;

// The palette (game/Palette.h) is GameMgr's: GameMgr::mapColors, mazeColor,
// deathPartColor and PaletteIndex are its names.
// It listens to its mazes: their ball exits and ends become score, pop-ups and
// sounds here.
class GameMgr : public engine::Component, public Palette, public MazeListener {
public:
    LevelMgr* levelMgr = nullptr;
    std::vector<Maze*> mazes;
    engine::SceneObject* keeper = nullptr;
    engine::SceneObject* background = nullptr;
    std::shared_ptr<engine::Material> skybox;
    engine::SceneObject* tubeEnding = nullptr;
    engine::SceneObject* scalesEnding = nullptr;
    engine::SceneObject* bowlEnding = nullptr;
    Pool* ballsPool = nullptr;
    GameScreens* uiMgr = nullptr;
    ScoreIncrementDisplay* scoreIncrementDisplayMgr = nullptr;
    engine::Light* mainLight = nullptr;
    SkipOffer* skipLevelButton = nullptr;
    engine::Text* additionalBallsOutput = nullptr;
    engine::SceneObject* continueButton = nullptr;
    RewardOffer* addBallsButton = nullptr;
    RewardOffer* doubleBallsButton = nullptr;
    FinishAnimation* finishAnimationMgr = nullptr;
    LevelIncome* incrementalFeature = nullptr;
    engine::SceneObject* helperV1 = nullptr;
    engine::SceneObject* helperV2 = nullptr;

    // Virtual so that the game flow can be tested against a stand-in.
    virtual void Init(bool isContinue);
    virtual void Pause() { _isActive = false; }
    virtual void Resume();
    virtual void HandleDelta(float delta);
    void RefreshBalls();
    void InitBackColors();
    void Update() override;
    void OnBallOut(std::int64_t amount, int shown) override;
    void OnSubLevelDone(std::int64_t amount, int shown) override;
    // The balls this player gets on every level beyond its own count
    // (Maze::ballBonus), from the store as it is now.
    static int BallBonus();

    // Read-outs for the interface, the solver and tests.
    bool isActive() const { return _isActive; }
    bool isInTransition() const { return _isInTransition; }
    bool isStarted() const { return _isStarted; }
    int curMaze() const { return _curMaze; }
    int subLevelsCnt() const { return _subLevelsCnt; }
    float subLevelsOffset() const { return _subLevelsOffset; }
    float timeToSkip() const { return _timeToSkip; }
    Maze* CurrentMaze() const;
    // Perfect bonuses granted since start-up (for reports).
    int perfectCount() const { return _perfectCount; }
    bool CheckPerfect();

private:
    void ApplyLevelColors();
    void AssignEnding();
    void PlaceCamera(const engine::Vec3& extra);
    // Takes up a level where it was left: the sub-levels behind, their scores.
    void ResumeAt(const SubLevelResume& at);
    void SkipAction(int offeredFor);
    engine::Transform* CameraTransform() const;
    engine::Sequence FinishSubLevel();
    engine::Sequence SubLevelTransition();
    engine::Sequence ShowFinishMenu();
    engine::Sequence AnimateAddedBallsLabel();

    bool _isActive = false;
    bool _isStarted = false;
    bool _isInTransition = false;
    // The current maze reported its end; its finish starts in the next step
    // (FinishSubLevel holds the transition), and the next maze clears it.
    bool _subLevelDone = false;
    int _curMaze = 0;
    // The level's shape; a normal level's until the first Init.
    int _subLevelsCnt = LevelShape{}.subLevelsCnt;
    float _subLevelsOffset = LevelShape{}.subLevelsOffset;
    engine::Vec3 _cameraOffset = LevelShape{}.cameraOffset;
    // The ending's extra camera offset once the last sub-level is reached:
    // it stays for the rest of the level, through the map and a reload.
    engine::Vec3 _endingOffset{0};
    float _keeperOffset = LevelShape{}.keeperOffset;
    float _timeToSkip = turn_rules::kSkipDelay;
    // Counts the sub-levels started: a skip reward belongs to the one it was
    // offered in, and the game runs on while its advert plays.
    int _subLevelSerial = 0;
    bool _returnContinueButton = false;
    int _perfectCount = 0;
};
