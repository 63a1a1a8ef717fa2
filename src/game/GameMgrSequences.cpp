// The sub-level finish, the transition to the next maze, the perfect bonus
// and the finish menu, as timed sequences of GameMgr.
#include <algorithm>
#include <cmath>

#include "common/Cohort.h"
#include "common/Pool.h"
#include "engine/platform/LeaderboardService.h"
#include "engine/platform/Localization.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/PublisherService.h"
#include "engine/scene/Scene.h"
#include "game/FinishAnimation.h"
#include "game/GameAudio.h"
#include "game/GameMgr.h"
#include "game/GameScreens.h"
#include "game/GameSystem.h"
#include "game/LevelMgr.h"
#include "game/RewardOffer.h"
#include "game/SkipOffer.h"
#include "maze/Ball.h"
#include "maze/Maze.h"
#include "maze/TurnRules.h"
#include "storage/PrefKeys.h"
#include "storage/StoredValues.h"
#include "storage/SubLevelResume.h"

using engine::Localization;
using engine::NextFrame;
using engine::Preferences;
using engine::PublisherService;
using engine::Seconds;
using engine::Vec3;

// Grants the bonus when no ball in use is left in the current maze and the time lies in the
// perfect window. It keeps no record of having paid, so each successful call adds the bonus again;
// FinishSubLevel calls it once per sub-level.
bool GameMgr::CheckPerfect() {
    const float offset = _subLevelsOffset;
    const int c = _curMaze;
    const int level = levelMgr->GetLevel();
    // The line lies 16 above the centre of the next maze. With mazes 40 apart and c = 1 it is -40
    // - 24 = -64, while the next maze is at -80; a used ball higher than that counts as still
    // inside.
    const float limit = -offset * c - (offset - 16);
    bool clean = true;
    if (ballsPool)
        for (IPoolable* b : ballsPool->used)
            if (b->transform()->position().y > limit) clean = false;
    Maze* m = CurrentMaze();
    const bool perfect = clean && m &&
                         MazeRules::InPerfectWindow(scene().clock().time(), m->GetFirstBallTime(),
                                                    m->GetPerfectMultiplier(), level);
    if (!perfect) return false;
    const std::int64_t bonus = MazeRules::PerfectBonus(level, Maze::LevelBallsCnt(level));
    ++_perfectCount;
    if (uiMgr) uiMgr->RenderPerfect(bonus);
    GameAudio::Cue(GameSound::perfect);
    levelMgr->AddScore(bonus);
    return true;
}

engine::Sequence GameMgr::FinishSubLevel() {
    _isInTransition = true;
    co_await Seconds(0.25f);
    _isInTransition = false;
    // Has to run before the score is saved below, so that a resumed level keeps the bonus, and
    // before the transition moves _curMaze, which it measures from.
    CheckPerfect();
    PublisherService::ReportEvent("Sublevel passed");
    GameAudio::Cue(GameSound::subLevelDone);
    levelMgr->IncProgress();
    if (levelMgr->GetProgress() == _subLevelsCnt) {
        SubLevelResume::Clear();
        // Keeps drags and Update out while the finish menu runs; _subLevelDone is still set, and
        // Update would otherwise start another finish.
        _isActive = false;
        StartSequence(ShowFinishMenu());
        if (keeper) keeper->SetActive(false);
    } else {
        // Saved before the glide starts, so a level left during it resumes at the next maze with
        // its scores.
        SubLevelResume::Save(levelMgr->GetLevel(), {levelMgr->GetProgress(), levelMgr->GetScore(),
                                                    levelMgr->GetLevelScore()});
        StartSequence(SubLevelTransition());
    }
}

// Carries the remaining balls and the camera down to the next maze, then makes that maze current.
// _isInTransition stays on throughout, and _curMaze moves only after the glide, so c means the
// finished maze up to the end.
engine::Sequence GameMgr::SubLevelTransition() {
    const float offset = _subLevelsOffset;
    const int c = _curMaze;
    _isInTransition = true;
    engine::Transform* cam = CameraTransform();
    std::vector<Ball*> carried;
    Maze* finished = CurrentMaze();
    finished->CleanBalls();
    if (ballsPool)
        for (IPoolable* p : ballsPool->used) carried.push_back(static_cast<Ball*>(p));
    finished->TurnCollider(false);
    co_await Seconds(0.2f);
    finished->SetTargetXRotation(-90, false);
    GameAudio::Cue(GameSound::cameraGlide);
    Vec3 extra(0);
    // Progress already counts the sub-level just finished: with three in all, after the second it
    // is 2, and 2 + 1 == 3 makes the next one the last.
    const bool nextIsLast = levelMgr->GetProgress() + 1 == _subLevelsCnt;
    if (HasCohortFlag(cohort::BowlEnding) && nextIsLast) {
        scene().renderSettings.shadowDistance = 200;
        extra = {0, 0, -20};
    }
    if (HasCohortFlag(cohort::ScalesEnding) && nextIsLast) {
        scene().renderSettings.shadowDistance = 200;
        extra = {0, 0, levelMgr->IsBossLevel() ? -30.0f : -50.0f};
    }
    float t = 0;
    // A point 7 above the centre of the next maze. With mazes 40 apart and c = 0 it is y = -33;
    // balls higher than -32 are drawn to it at 60 units per second, and lower ones are left alone.
    const Vec3 gather(0, 7 - offset * (c + 1), 0);
    do {
        const float dt = scene().clock().deltaTime();
        for (Ball* b : carried)
            if (b->transform()->position().y > 8 - offset * (c + 1))
                b->transform()->SetPosition(
                    engine::MoveTowards(b->transform()->position(), gather, 60 * dt));
        // Linear over 0.6 seconds: halfway, with mazes 40 apart and c = 0, y is 5 - 20 = -15
        // before the offsets. The loop ends without drawing t = 0.6, so PlaceCamera below sets the
        // exact end position.
        if (cam)
            cam->SetPosition(Vec3(0, 5 - offset * c - offset * t / 0.6f, -60) + _cameraOffset +
                             extra * (t / 0.6f));
        co_await NextFrame();
        t += scene().clock().deltaTime();
    } while (t < 0.6f);
    finished->TurnCollider(true);
    for (Ball* b : carried) b->ForceRemove();
    _curMaze += 1;
    _endingOffset = extra;
    PlaceCamera(extra);
    if (keeper) {
        keeper->transform()->SetPosition({0, -_keeperOffset - offset * _curMaze, 0});
        keeper->SetActive(true);
    }
    // Must be cleared before _isInTransition goes off, or the next Update would finish the new
    // maze at once.
    _subLevelDone = false;
    if (Maze* next = CurrentMaze()) {
        next->GenerateBalls();
        next->SetTargetXRotation(0, false);
    }
    if (skipLevelButton) skipLevelButton->gameObject()->SetActive(false);
    _isInTransition = false;
    _timeToSkip = turn_rules::kSkipDelay;
    ++_subLevelSerial;
}

engine::Sequence GameMgr::AnimateAddedBallsLabel() {
    float a = 0;
    additionalBallsOutput->fontSize = 0;
    co_await NextFrame();
    for (;;) {
        a += scene().clock().deltaTime();
        if (a >= 0.5f) break;
        // Grows to 230 in 0.4 seconds, then shrinks towards 200 over the last 0.1: at 0.2 the size
        // is 115, at 0.45 it is -0.5 * 30 + 230 = 215.
        const float size = a < 0.4f ? a / 0.4f * 230 : (a - 0.4f) / -0.1f * 30 + 230;
        additionalBallsOutput->fontSize = std::nearbyint(size);
        co_await NextFrame();
    }
    additionalBallsOutput->fontSize = 200;
}

engine::Sequence GameMgr::ShowFinishMenu() {
    // The scores are sent before IncLevel moves on; from there GetLevel gives the level to be
    // played next.
    engine::LeaderboardService::SubmitScore(levelMgr->GetBestScore(), "lb_top_score", [](bool) {});
    PublisherService::ReportLevelEnd(true, static_cast<float>(levelMgr->GetScore()));
    levelMgr->IncLevel();
    if (finishAnimationMgr) finishAnimationMgr->Init();
    GameAudio::Cue(GameSound::finish);
    if (HasCohortFlag(cohort::BowlEnding) || HasCohortFlag(cohort::ScalesEnding)) {
        engine::Transform* cam = CameraTransform();
        const Vec3 p0 = cam ? cam->position() : Vec3(0);
        float g = 0;
        do {
            // Sinks at 50 units per second for half a second, about 25 units in all. Both branches
            // take about 1.5 seconds before the menu.
            if (cam) cam->SetPosition(p0 + Vec3(0, -50 * g, 0));
            co_await NextFrame();
            g += scene().clock().deltaTime();
        } while (g < 0.5f);
        co_await Seconds(1);
    } else {
        co_await Seconds(0.5f);
        co_await Seconds(1);
    }
    if (engine::SceneObject* gs = scene().FindWithTag("GameSystem"))
        if (auto* system = gs->GetComponent<GameSystem>()) system->FinishGame(false);
    if (addBallsButton) addBallsButton->gameObject()->SetActive(false);
    if (doubleBallsButton) doubleBallsButton->gameObject()->SetActive(false);
    const int level = levelMgr->GetLevel();
    auto addBalls = [](int n) {
        storage::StoreBallsAdded(storage::AddCount(storage::StoredBallsAdded(), n));
    };
    // The level is already the next one, so finishing level 5 gives 6 and 6 % 5 == 1. The other
    // offer below comes at remainder 3, for example after level 2.
    if (level % 5 == 1) {
        _returnContinueButton = true;
        if (continueButton) continueButton->SetActive(false);
        additionalBallsOutput->gameObject()->SetActive(true);
        additionalBallsOutput->text = Localization::Translate("+20 balls");
        float waitBeforeContinue = 1.3f;
        if (PublisherService::IsRewardedAdReady() && doubleBallsButton) {
            waitBeforeContinue = 2.6f;
            doubleBallsButton->gameObject()->SetActive(true);
            doubleBallsButton->Init([this] { _returnContinueButton = false; },
                                    [this, addBalls] {
                                        additionalBallsOutput->text =
                                            Localization::Translate("+40 balls");
                                        addBalls(20);
                                    });
        }
        co_await AnimateAddedBallsLabel();
        // The first callback of the double offer clears the flag; if it ran during the label's
        // half second, the sequence ends here and leaves the continue button hidden.
        if (!_returnContinueButton) co_return;
        co_await Seconds(waitBeforeContinue);
        if (continueButton) continueButton->SetActive(true);
    } else {
        additionalBallsOutput->gameObject()->SetActive(false);
        if (continueButton) continueButton->SetActive(true);
        if (PublisherService::IsRewardedAdReady() && level % 5 == 3 && addBallsButton) {
            addBallsButton->gameObject()->SetActive(true);
            addBallsButton->Init([] {},
                                 [this, addBalls] {
                                     additionalBallsOutput->gameObject()->SetActive(true);
                                     additionalBallsOutput->text =
                                         Localization::Translate("+10 balls");
                                     addBalls(10);
                                 });
        }
    }
}
