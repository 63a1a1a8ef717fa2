/*
 * Sets up one level and runs it frame by frame until a sub-level ends. Init stacks the mazes
 * downwards, colours them, places the ending, keeper and camera, and takes up a saved level where
 * it stopped. Drags then reach only the maze at _curMaze; its callbacks turn into score, and the
 * end of a sub-level is just marked in _subLevelDone, which Update later turns into the finish
 * sequence. _isActive and _isInTransition gate both drags and Update, so a paused or gliding level
 * neither turns nor finishes.
 */
#include "game/GameMgr.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "common/Cohort.h"
#include "engine/platform/LeaderboardService.h"
#include "engine/platform/Localization.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/PublisherService.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Animator.h"
#include "engine/scene/Scene.h"
#include "game/FinishAnimation.h"
#include "game/GameAudio.h"
#include "game/GameScreens.h"
#include "game/GameSystem.h"
#include "game/IncrementalBalls.h"
#include "game/Keeper.h"
#include "game/LevelMgr.h"
#include "game/RewardOffer.h"
#include "game/ScoreIncrementDisplay.h"
#include "game/SkipOffer.h"
#include "maze/Ball.h"
#include "maze/Maze.h"
#include "maze/TurnRules.h"
#include "storage/PrefKeys.h"
#include "storage/StoredValues.h"

using engine::PublisherService;
using engine::Rgba;
using engine::Vec3;

Maze* GameMgr::CurrentMaze() const {
    return _curMaze >= 0 && _curMaze < static_cast<int>(mazes.size()) ? mazes[_curMaze] : nullptr;
}

engine::Transform* GameMgr::CameraTransform() const {
    engine::SceneObject* cam = scene().FindWithTag("MainCamera");
    return cam ? cam->transform() : nullptr;
}

// Works from _curMaze and not from where the camera stands, so it can be called again without
// drift. With mazes 40 apart and _curMaze 1, y is 5 - 40 = -35 before the two offsets are added.
void GameMgr::PlaceCamera(const Vec3& extra) {
    if (engine::Transform* cam = CameraTransform())
        cam->SetPosition(Vec3(0, 5 - _subLevelsOffset * _curMaze, -60) + _cameraOffset + extra);
}

static void SetRendererColor(engine::SceneObject* o, const Rgba& c, size_t materialIndex = 0) {
    if (!o) return;
    auto renderers = o->GetComponentsInChildren<engine::MeshRenderer>(true);
    // The size is unsigned, so size() - 1 below needs a non-empty list; an index past the end then
    // falls back to the last renderer.
    if (renderers.empty()) return;
    engine::MeshRenderer* r = renderers[std::min(materialIndex, renderers.size() - 1)];
    r->material()->SetColor(c);
}

// A decoration's materials in the order its renderers first use them: the
// pieces of one material (both pans of the scales) take the colour together.
static void SetMaterialColor(engine::SceneObject* o, const Rgba& c, size_t materialIndex) {
    if (!o) return;
    std::vector<engine::Material*> materials;
    for (engine::MeshRenderer* r : o->GetComponentsInChildren<engine::MeshRenderer>(true))
        if (std::find(materials.begin(), materials.end(), r->sharedMaterial().get()) ==
            materials.end())
            materials.push_back(r->sharedMaterial().get());
    if (materials.empty()) return;
    materials[std::min(materialIndex, materials.size() - 1)]->SetColor(c);
}

void GameMgr::InitBackColors() {
    const int p = PaletteIndex(levelMgr->GetLevel());
    if (skybox) skybox->SetColor("_Color2", mapColors[p][3]);
    SetRendererColor(background, mapColors[p][1]);
    auto& rs = scene().renderSettings;
    rs.shadowDistance = levelMgr->IsBossLevel() ? 200.0f : 100.0f;
    if (HasCohortFlag(cohort::NewStyle)) {
        if (mainLight) mainLight->transform()->SetLocalEulerAngles({10, 2, 0});
    } else {
        // Replaces the distance chosen above, so outside the NewStyle cohort boss levels get 0 as
        // well.
        rs.shadowDistance = 0;
        if (mainLight) mainLight->transform()->SetLocalEulerAngles({50, -30, 0});
    }
}

// Sets mazeColor, which AssignEnding reads, so Init calls this first. Resume calls only
// InitBackColors, and fog and mazeColor stay as they were set here.
void GameMgr::ApplyLevelColors() {
    const int p = PaletteIndex(levelMgr->GetLevel());
    SetRendererColor(background, mapColors[p][1]);
    InitBackColors();
    auto& rs = scene().renderSettings;
    if (HasCohortFlag(cohort::NewStyle)) {
        rs.fog = HasCohortFlag(cohort::Fog);
        rs.fogColor = mapColors[p][3];
        if (mainLight) mainLight->transform()->SetLocalEulerAngles({10, 2, 0});
        if (background) background->SetActive(false);
        mazeColor = mapColors[p][4];
    } else {
        rs.shadowDistance = 0;
        rs.fog = false;
        if (mainLight) mainLight->transform()->SetLocalEulerAngles({50, -30, 0});
        if (background) background->SetActive(true);
        mazeColor = mapColors[p][0];
    }
}

void GameMgr::Init(bool isContinue) {
    // Comes ahead of InitScore, Init and Resume on levelMgr, so the amount handed over is the
    // level score as the previous run left it.
    if (incrementalFeature) incrementalFeature->AddMoney(levelMgr->GetLevelScore());
    if (ballsPool) ballsPool->Init();
    if (!isContinue) levelMgr->InitScore();
    if (scoreIncrementDisplayMgr) scoreIncrementDisplayMgr->Init();
    // A finish or glide still running would go on to move _curMaze and the camera of the new
    // level. One stopped halfway can leave _isInTransition on, which is why the flags are reset
    // after this.
    StopAllSequences();
    _subLevelDone = false;
    _isInTransition = false;
    _isActive = true;
    _isStarted = false;
    const LevelShape shape = LevelShape::Of(levelMgr->GetLevel());
    _subLevelsCnt = shape.subLevelsCnt;
    _cameraOffset = shape.cameraOffset;
    _subLevelsOffset = shape.subLevelsOffset;
    _keeperOffset = shape.keeperOffset;
    _endingOffset = Vec3(0);
    scene().renderSettings.shadowDistance = shape.isBoss ? 200.0f : 100.0f;
    if (shape.isBoss && uiMgr) uiMgr->ShowBossLevelLabel();
    levelMgr->Init(_subLevelsCnt);
    ApplyLevelColors();
    // Every maze is switched off first, since this level may use fewer than the last one did; the
    // loop below switches on those it needs. The bonus has to be in place before that loop builds
    // the balls.
    for (Maze* m : mazes) {
        m->gameObject()->SetActive(false);
        m->listener = this;
        m->ballBonus = BallBonus();
    }
    const int level = levelMgr->GetLevel();
    const std::optional<SubLevelResume> resume = SubLevelResume::Load(level, _subLevelsCnt);
    const int first = resume ? resume->passed : 0;
    for (int k = 0; k < _subLevelsCnt && k < static_cast<int>(mazes.size()); ++k) {
        Maze* m = mazes[k];
        m->transform()->SetPosition({0, -_subLevelsOffset * k, 0});
        m->gameObject()->SetActive(true);
        m->Init(level, k, _subLevelsOffset, shape.isPerfEnabled);
        if (k == first) {
            m->GenerateBalls();
            m->SetTargetXRotation(0, true);
        } else {
            // These are the poses a played level would show: passed mazes at -90, coming ones at
            // 90. With one sub-level passed, maze 0 stands at -90, maze 1 gets the balls at 0 and
            // maze 2 waits at 90.
            m->SetTargetXRotation(k < first ? -90.0f : 90.0f, true);
        }
    }
    AssignEnding();
    _curMaze = 0;
    // Moves _curMaze, so it has to come before the keeper is placed. It also places the camera
    // itself, with the ending's extra offset, hence the test before PlaceCamera below.
    if (resume) ResumeAt(*resume);
    if (keeper) {
        keeper->SetActive(true);
        if (auto* k = keeper->GetComponent<Keeper>()) k->SetDepth(_subLevelsOffset - _keeperOffset);
        keeper->transform()->SetPosition({0, -_keeperOffset - _subLevelsOffset * _curMaze, 0});
    }
    if (!resume) PlaceCamera(Vec3(0));
    if (skipLevelButton) skipLevelButton->gameObject()->SetActive(false);
    _timeToSkip = turn_rules::kSkipDelay;
    // A skip reward still pending from before this Init carries an older number, and SkipAction
    // drops it.
    ++_subLevelSerial;
    const bool v2 = HasCohortFlag(cohort::HelperV2);
    if (helperV1) helperV1->SetActive(!v2);
    if (helperV2) helperV2->SetActive(v2);
}

void GameMgr::ResumeAt(const SubLevelResume& at) {
    _curMaze = at.passed;
    levelMgr->Resume(at.passed, at.score, at.levelScore);
    // The camera as the glide into the last maze leaves it.
    Vec3 extra(0);
    // With three sub-levels and two passed, 2 + 1 == 3: the last maze is current. The offsets must
    // match those in SubLevelTransition, or a resumed level would be framed differently from a
    // played one.
    if (_curMaze + 1 == _subLevelsCnt) {
        if (HasCohortFlag(cohort::BowlEnding)) extra = {0, 0, -20};
        if (HasCohortFlag(cohort::ScalesEnding))
            extra = {0, 0, levelMgr->IsBossLevel() ? -30.0f : -50.0f};
        if (extra != Vec3(0)) scene().renderSettings.shadowDistance = 200;
    }
    _endingOffset = extra;
    PlaceCamera(extra);
}

void GameMgr::AssignEnding() {
    const float offset = _subLevelsOffset;
    const float n = static_cast<float>(_subLevelsCnt);
    const bool boss = levelMgr->IsBossLevel();
    for (engine::SceneObject* e : {tubeEnding, bowlEnding, scalesEnding})
        if (e) e->SetActive(false);
    if (HasCohortFlag(cohort::BowlEnding) && bowlEnding) {
        SetMaterialColor(bowlEnding, mazeColor, 1);
        bowlEnding->SetActive(true);
        // One step below the last maze, which sits at -offset * (n - 1). With three mazes 40 apart
        // the last is at -80 and the bowl at -122, or at -118 on a boss level.
        bowlEnding->transform()->SetPosition({0, (boss ? 2.0f : -2.0f) - offset * n, 0});
        const float s = boss ? 30.0f : 20.0f;
        bowlEnding->transform()->SetLocalScale({s, s, s});
    } else if (HasCohortFlag(cohort::ScalesEnding) && scalesEnding) {
        if (scalesEnding->transform()->childCount() > 0)
            SetMaterialColor(scalesEnding->transform()->GetChild(0)->gameObject(), mazeColor, 1);
        scalesEnding->SetActive(true);
        if (auto* anim = scalesEnding->GetComponent<engine::Animator>()) anim->speed = 0;
        scalesEnding->transform()->SetPosition({0, (boss ? -5.0f : -15.0f) - offset * n, 0});
        const float s = boss ? 30.0f : 20.0f;
        scalesEnding->transform()->SetLocalScale({s, s, s});
    } else if (tubeEnding) {
        tubeEnding->SetActive(true);
        tubeEnding->transform()->SetPosition({0, -20 - offset * n, 0});
    }
}

void GameMgr::Resume() {
    PlaceCamera(_endingOffset);
    InitBackColors();
    // InitBackColors has just reset the distance for the cohort and level, so the longer one for
    // the ending must be set again after it.
    if (_endingOffset != Vec3(0)) scene().renderSettings.shadowDistance = 200;
    if (levelMgr->IsBossLevel() && uiMgr) uiMgr->ShowBossLevelLabel();
    _isActive = true;
}

// The level start is reported once per Init, on the first delta, even one of 0 from a skip or one
// that the check below then drops.
void GameMgr::HandleDelta(float delta) {
    if (!_isStarted) {
        _isStarted = true;
        PublisherService::ReportLevelStart();
    }
    if (!_isActive || _isInTransition) return;
    if (Maze* m = CurrentMaze()) m->HandleDelta(delta);
}

int GameMgr::BallBonus() {
    // IncrementalBallsCnt is a total, so the base count is taken off to leave a bonus: three
    // upgrades give 130 - Maze::minBallsCnt.
    if (HasCohortFlag(cohort::Incremental)) return IncrementalBallsCnt() - Maze::minBallsCnt;
    return storage::StoredBallsAdded();
}

// The bonus reaches every maze even past the first sub-level: the balls still
// to drop are worth the new count, as the balls already built are not.
void GameMgr::RefreshBalls() {
    for (Maze* m : mazes) m->ballBonus = BallBonus();
    if (_curMaze != 0) return;
    // _curMaze is 0 here, so k == 0 picks out the maze in play.
    for (int k = 0; k < _subLevelsCnt && k < static_cast<int>(mazes.size()); ++k)
        mazes[k]->RefreshBalls(levelMgr->GetLevel(), k == 0);
}

void GameMgr::SkipAction(int offeredFor) {
    Maze* m = CurrentMaze();
    // The serial ties the reward to its sub-level: an offer made under 5 does nothing once the
    // next maze has raised the count to 6.
    if (offeredFor != _subLevelSerial || _isInTransition || _subLevelDone || !m) return;
    // Skipped before the first drag: the start menu gives way to play, as on a drag.
    if (GameSystem* game = GameSystem::Find(scene());
        game && game->GetGameState() == GameState::home)
        game->HandleDelta(0);
    PublisherService::ReportEvent("Sublevel skipped");
    m->Complete();
}

void GameMgr::OnBallOut(std::int64_t amount, int shown) {
    levelMgr->AddScore(amount);
    if (scoreIncrementDisplayMgr) scoreIncrementDisplayMgr->AddIncrement(shown);
    GameAudio::Cue(GameSound::ballOut);
}

// The finish starts in this frame's step of the level, where the skip offer
// has been timed and a paused level waits for its Resume. The sub-level stays
// over until the next one starts: a skip reward that comes late finds it so.
void GameMgr::OnSubLevelDone(std::int64_t amount, int shown) {
    levelMgr->AddScore(amount);
    if (scoreIncrementDisplayMgr) scoreIncrementDisplayMgr->AddIncrement(shown);
    _subLevelDone = true;
}

void GameMgr::Update() {
    if (!_isActive || _isInTransition) {
        if (skipLevelButton) skipLevelButton->gameObject()->SetActive(false);
        return;
    }
    // A negative value means the offer has been made, which stops the countdown until a new
    // sub-level resets it. Without an advert or a button it is set to kSkipRetry, to try again
    // later.
    if (_timeToSkip >= 0) {
        _timeToSkip -= scene().clock().deltaTime();
        if (_timeToSkip < 0) {
            if (PublisherService::IsRewardedAdReady() && skipLevelButton) {
                // The serial is captured by value, as it is at the time of the offer, not when the
                // reward arrives.
                skipLevelButton->Init([this, serial = _subLevelSerial] { SkipAction(serial); });
                skipLevelButton->gameObject()->SetActive(true);
            } else {
                _timeToSkip = turn_rules::kSkipRetry;
            }
        }
    }
    // _subLevelDone stays set until the next maze starts. What prevents a second finish is
    // _isInTransition, held by FinishSubLevel and then by SubLevelTransition, or _isActive being
    // off after the last sub-level.
    if (_subLevelDone) StartSequence(FinishSubLevel());
}
