#pragma once
// Level number, sub-level progress and the three scores (running, level,
// best). Loads and stores the level and best score, writes the score texts.
// Every score change comes through here (AddScore above all, which the
// maze's reports call): the texts and a new best follow it at once, and the
// best is stored then, so nothing watches the score frame by frame.
#include <cstdint>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Graphic.h"
#include "game/LevelProgressDisplay.h"
#include "maze/LevelShape.h"

class LevelMgr : public engine::Component {
public:
    std::vector<engine::SceneObject*> subLevelProgressPoints;
    engine::Text* levelOutput = nullptr;
    engine::Text* startMenuScoreOutput = nullptr;
    engine::Text* gameMenuScoreOutput = nullptr;
    engine::Text* finishMenuScoreOutput = nullptr;
    engine::Text* finishMenuBestScoreOutput = nullptr;
    engine::Text* altFinishMenuScoreOutput = nullptr;
    engine::Text* altFinishMenuBestScoreOutput = nullptr;
    engine::SceneObject* progressPanel = nullptr;
    LevelProgressDisplay* progressPanelV2 = nullptr;

    void Awake() override;
    void Update() override;

    int GetLevel() const { return _level; }
    static bool IsBoss(int level) { return LevelShape::IsBoss(level); }
    bool IsBossLevel() const { return IsBoss(_level); }
    int GetProgress() const { return _progress; }
    void IncLevel();
    void IncProgress();
    void InitScore();
    void AddScore(std::int64_t value);
    std::int64_t GetScore() const { return _score; }
    std::int64_t GetBestScore() const { return _bestScore; }
    std::int64_t GetLevelScore() const { return _levelScore; }
    void DoubleLevelScore() { _levelScore *= 2; }
    static int TransformDispLevel(int level);
    int GetDispLevel() const { return TransformDispLevel(_level); }
    void Init(int subLevelsCnt);
    // After Init: `passed` sub-levels are behind, with the scores they left.
    void Resume(int passed, std::int64_t score, std::int64_t levelScore);
    int subLevelsCnt() const { return _subLevelsCnt; }

private:
    void ShowScore();
    void ShowBest(const std::string& text);
    // The running score moved: its texts, and a new best when it passes it.
    void ScoreChanged();

    int _level = 1;
    // After Init this is the count passed in plus one.
    int _subLevelsCnt = 3;
    int _progress = 0;
    std::int64_t _score = 0;
    std::int64_t _bestScore = 0;
    std::int64_t _levelScore = 0;
};
