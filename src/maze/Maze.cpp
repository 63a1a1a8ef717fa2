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
#include "maze/TurnRules.h"

using engine::Vec3;

int Maze::ballMult = 4;
int Maze::minBallsCnt = 100;

void Maze::Awake() {
    ballsList.clear();
    _isActive = false;
    _targetXRotation = 0;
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
    const float s = std::max(50.0f, gOffset);
    frontKeeper->transform()->SetLocalScale({s, s, 1});
    backKeeper->transform()->SetLocalScale({s, s, 1});
    _secureExit = std::max(25.0f, gOffset - 22);
    _firstBallTime = -1;
    _isActive = false;
    ballsList.clear();
    transform()->SetLocalRotation(engine::Quat(1, 0, 0, 0));
    _poseWritten = false;
    InitPool(mazeParts);
    InitPool(cylindersParts);
    InitPool(cornersParts);
    _completeBalls = 0;
    _currentRotation = _targetRotation = _currentXRotation = _targetXRotation = 0;
    _skippedPieces = 0;
    _reportedSkip = false;
    GenerateLevel(level, subLevel);
    frontKeeper->SetActive(false);
    backKeeper->SetActive(false);
}

void Maze::InitForLevel(int level, int subLevel) {
    const LevelShape shape = LevelShape::Of(level);
    Init(level, subLevel, shape.subLevelsOffset, shape.isPerfEnabled);
}

void Maze::SetTargetXRotation(float value, bool isImmediate) {
    _targetXRotation = value;
    if (isImmediate) {
        _currentXRotation = value;
        _poseWritten = false;
    }
}

void Maze::HandleDelta(float delta) {
    using namespace turn_rules;
    float t = _targetRotation + kTurnGain * delta;
    t = std::min(t, _currentRotation + kMaxLead);
    t = std::max(t, _currentRotation - kMaxLead);
    _targetRotation = t;
}

void Maze::FixedUpdate() {
    const float dt = scene().clock().deltaTime();
    const float turn = _currentRotation, tilt = _currentXRotation;
    _currentRotation =
        engine::MoveTowards(_currentRotation, _targetRotation, turn_rules::kTurnRate * dt);
    _currentXRotation =
        engine::MoveTowards(_currentXRotation, _targetXRotation, turn_rules::kTiltRate * dt);
    // An unchanged pose is not written: every piece below would count as moved.
    if (turn != _currentRotation || tilt != _currentXRotation || !_poseWritten) {
        transform()->SetLocalEulerAngles({_currentXRotation, 0, _currentRotation});
        _poseWritten = true;
    }
    if (!_isActive) return;
    ScanBalls();
    if (HasCohortFlag(cohort::Follow)) UnlockFollowBlocks();
}

// Reports go out after the physics step, so the listener never acts on a
// world that is half stepped.
void Maze::ReportBallOut(std::int64_t amount, int shown) {
    if (!listener) return;
    MazeListener* l = listener;
    scene().AfterFixedStep([l, amount, shown] { l->OnBallOut(amount, shown); });
}

void Maze::ReportSubLevelDone(std::int64_t amount, int shown) {
    if (!listener) return;
    MazeListener* l = listener;
    scene().AfterFixedStep([l, amount, shown] { l->OnSubLevelDone(amount, shown); });
}

void Maze::ScanBalls() {
    const int level = _level;
    const float exitY = transform()->position().y - _secureExit;
    std::vector<Ball*> kept;
    kept.reserve(ballsList.size());
    for (Ball* b : ballsList) {
        if (b->transform()->position().y > exitY) {
            kept.push_back(b);
            continue;
        }
        std::int64_t amount =
            _ballsCnt > 0 ? static_cast<std::int64_t>(level) * GetBallsCnt(level) / _ballsCnt : 0;
        if (_isPerfEnabled) amount *= 2;
        ReportBallOut(amount, level);
        if (ballsPool) b->transform()->SetParent(ballsPool->transform(), true);
        _completeBalls += 1;
    }
    if (_firstBallTime < 0 && kept.size() < ballsList.size())
        _firstBallTime = static_cast<float>(scene().clock().time());
    ballsList = std::move(kept);
    if (ballsList.size() <= 2) {
        const int c = static_cast<int>(ballsList.size());
        std::int64_t amount = static_cast<std::int64_t>(level) * c;
        if (_isPerfEnabled) amount *= 2;
        ReportSubLevelDone(amount, level);
        _completeBalls += c;
        _isActive = false;
    }
}

void Maze::UnlockFollowBlocks() {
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
    _isActive = true;
    for (size_t k = 0; k < ballsList.size(); ++k) {
        ballsList[k]->Revive();
        const size_t other = k + 1 < ballsList.size() ? k + 1 : k - 1;
        if (ballsList.size() > 1)
            physics_links::LinkSpring(ballsList[k]->gameObject(), ballsList[other]->gameObject());
    }
}

void Maze::Complete() {
    std::int64_t amount =
        static_cast<std::int64_t>(_level) * static_cast<std::int64_t>(ballsList.size());
    if (_isPerfEnabled) amount *= 2;
    ReportSubLevelDone(amount, static_cast<int>(std::min<std::int64_t>(amount, INT32_MAX)));
    _isActive = false;
}

void Maze::TurnCollider(bool isEnabled) {
    backKeeper->SetActive(isEnabled);
    frontKeeper->SetActive(isEnabled);
    if (!mazeParts) return;
    for (IPoolable* p : mazeParts->used)
        physics_links::SetBoxColliderEnabled(p->gameObject(), isEnabled);
}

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
