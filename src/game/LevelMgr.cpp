/*
 * Awake restores the stored level and best score, Init sets up the counters for one level, and
 * Resume overwrites those counters, so it has to come after Init. IncProgress and IncLevel then
 * move play forward, and of the two only IncLevel writes to storage. The progress bar is told of
 * changes as they happen, while Update lays out the row of points again from _progress and
 * _subLevelsCnt.
 */
#include "game/LevelMgr.h"

#include <algorithm>
#include <string>

#include "engine/platform/Localization.h"
#include "engine/platform/Preferences.h"
#include "storage/LongValue.h"
#include "storage/PrefKeys.h"
#include "storage/StoredValues.h"

using engine::Localization;
using engine::Preferences;

// Counts down within each block of a hundred: level 1 gives 100, level 100 gives 1, and level 101
// gives 100 again.
int LevelMgr::TransformDispLevel(int level) {
    // Mathematical remainder so that a level below 1 still maps into 1..100.
    int r = (level - 1) % 100;
    // The C++ remainder takes the sign of the dividend: level 0 gives -1 here, which becomes 99
    // and is shown as 1.
    if (r < 0) r += 100;
    return 100 - r;
}

void LevelMgr::Awake() {
    _level = storage::StoredLevel();
    _score = 0;
    _bestScore = storage::StoredBestScore();
    _subLevelsCnt = 3;
    ShowScore();
    ShowBest(Localization::Translate("Best_Key") + " " + std::to_string(_bestScore));
    if (progressPanel) progressPanel->SetActive(false);
    if (progressPanelV2) progressPanelV2->Show();
}

void LevelMgr::ShowScore() {
    const std::string s = std::to_string(_score);
    for (engine::Text* t : {startMenuScoreOutput, gameMenuScoreOutput, finishMenuScoreOutput,
                            altFinishMenuScoreOutput})
        if (t) t->text = s;
}

void LevelMgr::ShowBest(const std::string& text) {
    for (engine::Text* t : {finishMenuBestScoreOutput, altFinishMenuBestScoreOutput})
        if (t) t->text = text;
}

void LevelMgr::Init(int subLevelsCnt) {
    // Update shows one point more than the count passed in, while the bar gets the count itself:
    // Init(3) means four points and three checkpoints.
    _subLevelsCnt = subLevelsCnt + 1;
    if (levelOutput)
        levelOutput->text = Localization::Translate("Level") + " " + std::to_string(GetDispLevel());
    // The running score is left alone, so it carries over into the next level until InitScore
    // clears it.
    _levelScore = 0;
    _progress = 0;
    if (progressPanelV2) progressPanelV2->Init(GetDispLevel(), subLevelsCnt);
}

void LevelMgr::Resume(int passed, std::int64_t score, std::int64_t levelScore) {
    // Not IncProgress: the appear sequences it starts would be dropped when
    // the map hides the bar, leaving the passed checkpoints grey.
    _progress = passed;
    if (progressPanelV2) progressPanelV2->ResumeProgress(passed);
    _score = score;
    _levelScore = levelScore;
    ScoreChanged();
}

void LevelMgr::InitScore() {
    _score = 0;
    ScoreChanged();
}

void LevelMgr::AddScore(std::int64_t value) {
    _levelScore += value;
    _score += value;
    ScoreChanged();
}

void LevelMgr::ScoreChanged() {
    // Strictly less, so equalling the best does not announce a new one.
    if (_bestScore < _score) {
        _bestScore = _score;
        storage::StoreBestScore(_bestScore);
        ShowBest("New Best!");
    }
    ShowScore();
}

void LevelMgr::IncLevel() {
    // Taken before _level moves on. Replaying an earlier level cannot lower the stored maximum:
    // with 7 stored, finishing level 5 stores 7 as passed and 6 as next.
    const int passed = std::max(storage::StoredMaxPassedLevel(), _level);
    // The last level the game represents is played again and again.
    _level = std::min(_level + 1, storage::kMaxLevel);
    storage::StoreLevelPassed(passed, _level);
}

void LevelMgr::IncProgress() {
    if (progressPanelV2) progressPanelV2->IncProgress();
    _progress += 1;
}

void LevelMgr::Update() {
    const int n = static_cast<int>(subLevelProgressPoints.size());
    const int m = _subLevelsCnt;
    const engine::Rgba dim{60 / 255.0f, 60 / 255.0f, 60 / 255.0f, 0.6f};
    for (int i = 0; i < n; ++i) {
        engine::SceneObject* point = subLevelProgressPoints[i];
        if (i < n - m) {
            point->SetActive(false);
            continue;
        }
        point->SetActive(true);
        // The last m of the n points are used, centred on x = 0. With n = 5 and m = 3, points 0
        // and 1 are hidden and points 2, 3 and 4 stand at -100, 0 and 100.
        point->transform()->SetLocalPosition(
            {-50.0f * m + (static_cast<float>(i - (n - m)) + 0.5f) * 100.0f, 0, 0});
        if (auto* img = point->GetComponent<engine::Image>()) img->color = dim;
    }
    // The same shift from the end of the row: progress 1 with n = 5 and m = 3 lights point 3. The
    // range check covers progress beyond the last point.
    const int current = _progress + n - m;
    if (current >= 0 && current < n)
        if (auto* img = subLevelProgressPoints[current]->GetComponent<engine::Image>())
            img->color = {dim.r, dim.g, dim.b, 1};
}
