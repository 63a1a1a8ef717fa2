/*
 * Builds a maze from pooled pieces for a level and sub-level, then on each fixed step writes its
 * pose, retires balls that have dropped past the exit line and enables the guide blocks in order.
 * Init must come first, since it resets the pools and the rules before GenerateLevel places
 * pieces; the balls come later, from GenerateBalls. The rules hold the pose and the counts, and
 * are fed from here with what the scan finds. Their reports come back through _afterStep, which
 * defers them to the listener.
 */
#include "maze/Maze.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "common/Cohort.h"
#include "engine/scene/Scene.h"
#include "maze/Ball.h"
#include "maze/FollowPart.h"
#include "maze/LevelShape.h"
#include "maze/MazeListener.h"
#include "maze/PhysicsLinks.h"

using engine::Vec3;

int Maze::ballMult = 4;
int Maze::minBallsCnt = 100;

// The rules keep a pointer to a member of this same object, so the maze must stay at the address
// where it was built.
Maze::Maze() {
    _afterStep.maze = this;
    _rules.listener = &_afterStep;
}

void Maze::Awake() {
    ballsList.clear();
    _rules.Pause();
    _rules.SetTargetXRotation(0, false);
}

static void InitPool(Pool* p) {
    if (p) p->Init();
}

void Maze::Init(int level, int subLevel, float gOffset, bool isPerfEnabled) {
    _level = level;
    _isPerfEnabled = isPerfEnabled;
    InitPool(trianglesPool);
    InitPool(hexasPool);
    FollowPartsInit();
    for (engine::SceneObject* b : backsides)
        if (b) b->SetActive(false);
    const float keeperZ = _isPerfEnabled ? 1.5f : 3.0f;
    frontKeeper->transform()->SetLocalPosition({0, 0, -keeperZ});
    backKeeper->transform()->SetLocalPosition({0, 0, keeperZ});
    // The keepers span at least 50 units: a spacing of 36 gives 50, the boss spacing of 70 gives
    // 70.
    const float s = std::max(50.0f, gOffset);
    frontKeeper->transform()->SetLocalScale({s, s, 1});
    backKeeper->transform()->SetLocalScale({s, s, 1});
    // Distance from the maze's position down to the exit line: a spacing of 36 gives max(25, 14) =
    // 25, and 70 gives 48.
    _secureExit = std::max(25.0f, gOffset - 22);
    _rules.Reset(level, isPerfEnabled);
    ballsList.clear();
    transform()->SetLocalRotation(engine::Quat(1, 0, 0, 0));
    // The rotation was just reset behind the rules' back, so the next FixedUpdate must write the
    // pose even if easing reports no movement.
    _poseWritten = false;
    InitPool(mazeParts);
    InitPool(cylindersParts);
    InitPool(cornersParts);
    _skippedPieces = 0;
    _reportedSkip = false;
    GenerateLevel(level, subLevel);
    // The keepers stay off until GenerateBalls switches them on.
    frontKeeper->SetActive(false);
    backKeeper->SetActive(false);
}

void Maze::InitForLevel(int level, int subLevel) {
    const LevelShape shape = LevelShape::Of(level);
    Init(level, subLevel, shape.subLevelsOffset, shape.isPerfEnabled);
}

void Maze::SetTargetXRotation(float value, bool isImmediate) {
    _rules.SetTargetXRotation(value, isImmediate);
    if (isImmediate) _poseWritten = false;
}

void Maze::HandleDelta(float delta) { _rules.HandleDelta(delta); }

void Maze::FixedUpdate() {
    const bool moved = _rules.Ease(scene().clock().deltaTime());
    // An unchanged pose is not written: every piece below would count as moved.
    if (moved || !_poseWritten) {
        transform()->SetLocalEulerAngles({_rules.currentXRotation(), 0, _rules.currentRotation()});
        _poseWritten = true;
    }
    // The pose above is still eased and written while the rules are inactive; ball counting and
    // guide blocks wait.
    if (!_rules.IsActive()) return;
    ScanBalls();
    if (HasCohortFlag(cohort::Follow)) UnlockFollowBlocks();
}

void Maze::AfterStep::OnBallOut(std::int64_t amount, int shown) {
    // The listener and the numbers are captured by value, so a later change of the listener field
    // does not redirect a report already queued.
    if (MazeListener* l = maze->listener)
        maze->scene().AfterFixedStep([l, amount, shown] { l->OnBallOut(amount, shown); });
}

void Maze::AfterStep::OnSubLevelDone(std::int64_t amount, int shown) {
    if (MazeListener* l = maze->listener)
        maze->scene().AfterFixedStep([l, amount, shown] { l->OnSubLevelDone(amount, shown); });
}

// A ball at or below the exit line has left: it goes back under its pool,
// keeping its place, and falls on until the pool takes it back.
void Maze::ScanBalls() {
    const float exitY = transform()->position().y - _secureExit;
    // Survivors keep their relative order, which Resume relies on when it links neighbours in the
    // list.
    std::vector<Ball*> kept;
    kept.reserve(ballsList.size());
    for (Ball* b : ballsList) {
        if (b->transform()->position().y > exitY) {
            kept.push_back(b);
            continue;
        }
        if (ballsPool) b->transform()->SetParent(ballsPool->transform(), true);
    }
    // Must be worked out before the move below empties kept.
    const int out = static_cast<int>(ballsList.size() - kept.size());
    ballsList = std::move(kept);
    _rules.CountStep(out, static_cast<int>(ballsList.size()), scene().clock().time(),
                     GetBallsCnt(_level), _ballsCnt);
}

void Maze::UnlockFollowBlocks() {
    // Several blocks can be enabled in one step, but a block that is not ready holds back those
    // after it. Ready means that, summed over its parts, appears is above zero and collisions is
    // exactly zero.
    while (_followPartIndex < static_cast<int>(_followPartBlocks.size())) {
        int collisions = 0, appears = 0;
        for (FollowPart* f : _followPartBlocks[_followPartIndex]) {
            collisions += f->collisions;
            appears += f->appears;
        }
        if (appears <= 0 || collisions != 0) return;
        for (FollowPart* f : _followPartBlocks[_followPartIndex]) f->Enable();
        _followPartIndex += 1;
    }
}

void Maze::Resume() {
    _rules.Resume();
    for (size_t k = 0; k < ballsList.size(); ++k) {
        ballsList[k]->Revive();
        // Each ball is linked to the next and the last to the one before it: three balls give 0-1,
        // 1-2, 2-1. For a single ball k - 1 wraps around, but the size check below keeps it from
        // being used.
        const size_t other = k + 1 < ballsList.size() ? k + 1 : k - 1;
        if (ballsList.size() > 1)
            physics_links::LinkSpring(ballsList[k]->gameObject(), ballsList[other]->gameObject());
    }
}

void Maze::Complete() { _rules.Complete(static_cast<int>(ballsList.size())); }

void Maze::TurnCollider(bool isEnabled) {
    backKeeper->SetActive(isEnabled);
    frontKeeper->SetActive(isEnabled);
    if (!mazeParts) return;
    for (IPoolable* p : mazeParts->used)
        physics_links::SetBoxColliderEnabled(p->gameObject(), isEnabled);
}

// Every failed request is counted, while the message appears once until Init clears the flag.
// Callers must handle nullptr.
IPoolable* Maze::Take(Pool* pool) {
    IPoolable* p = pool ? pool->GetPart() : nullptr;
    if (!p) {
        ++_skippedPieces;
        if (!_reportedSkip) {
            _reportedSkip = true;
            std::fprintf(stderr, "maze: pool %s is exhausted, skipping pieces\n",
                         pool ? pool->gameObject()->name.c_str() : "(none)");
        }
        return nullptr;
    }
    return p;
}
