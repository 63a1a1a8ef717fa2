/*
 * Carries a sub-level from Reset through Start to its end, fed by the caller with drags, time
 * steps and ball counts. Drags move only the target, and Ease brings the current angles after it.
 * CountStep and Complete report to the listener, if one is set, and clear the active flag at the
 * end; neither tests that flag, so the caller does.
 */
#include "maze/MazeRules.h"

#include <algorithm>
#include <cstdint>

#include "engine/scene/Math.h"
#include "maze/MazeListener.h"
#include "maze/TurnRules.h"

void MazeRules::Reset(int level, bool isPerfEnabled) {
    _level = level;
    _isPerfEnabled = isPerfEnabled;
    _firstBallTime = -1;
    _isActive = false;
    _completeBalls = 0;
    _currentRotation = _targetRotation = _currentXRotation = _targetXRotation = 0;
}

void MazeRules::Start(int totalBalls) {
    _totalBalls = totalBalls;
    _isActive = true;
}

void MazeRules::HandleDelta(float delta) {
    using namespace turn_rules;
    float t = _targetRotation + kTurnGain * delta;
    // Held against the current turn, not the old target: at turn 0 with the target at 300, a delta
    // of 1 asks for 390 and gets 360.
    t = std::min(t, _currentRotation + kMaxLead);
    t = std::max(t, _currentRotation - kMaxLead);
    _targetRotation = t;
}

void MazeRules::SetTargetXRotation(float value, bool isImmediate) {
    _targetXRotation = value;
    if (isImmediate) _currentXRotation = value;
}

bool MazeRules::Ease(float dt) {
    const float turn = _currentRotation, tilt = _currentXRotation;
    _currentRotation =
        engine::MoveTowards(_currentRotation, _targetRotation, turn_rules::kTurnRate * dt);
    _currentXRotation =
        engine::MoveTowards(_currentXRotation, _targetXRotation, turn_rules::kTiltRate * dt);
    return turn != _currentRotation || tilt != _currentXRotation;
}

std::int64_t MazeRules::ScorePerBall(int levelBalls, int ballsCnt) const {
    // Multiplies in 64 bits before dividing, so the fraction is dropped only once: level 3 with
    // 100 balls over 80 gives 300 / 80 = 3. No balls built gives 0.
    const std::int64_t amount =
        ballsCnt > 0 ? static_cast<std::int64_t>(_level) * levelBalls / ballsCnt : 0;
    return Doubled(amount);
}

void MazeRules::CountStep(int out, int inside, double now, int levelBalls, int ballsCnt) {
    for (int i = 0; i < out; ++i)
        if (listener) listener->OnBallOut(ScorePerBall(levelBalls, ballsCnt), _level);
    _completeBalls += out;
    if (_firstBallTime < 0 && out > 0) _firstBallTime = static_cast<float>(now);
    if (inside > 2) return;
    _completeBalls += inside;
    _isActive = false;
    if (listener)
        listener->OnSubLevelDone(Doubled(static_cast<std::int64_t>(_level) * inside), _level);
}

void MazeRules::Complete(int inside) {
    const std::int64_t amount = Doubled(static_cast<std::int64_t>(_level) * inside);
    _isActive = false;
    // This pop-up shows the whole amount, not the level.
    if (listener)
        listener->OnSubLevelDone(amount,
                                 static_cast<int>(std::min<std::int64_t>(amount, INT32_MAX)));
}

std::int64_t MazeRules::PerfectBonus(int level, int levelOwnBalls) {
    return static_cast<std::int64_t>(level) * levelOwnBalls;
}

bool MazeRules::InPerfectWindow(double now, float firstBallTime, float perfectMultiplier,
                                int level) {
    // 2.8 s on level 1, a fifth of a second less each level, 1 s from level 10.
    const float f = level >= 10 ? 1.0f : static_cast<float>(level) * -0.2f + 2.0f + 1.0f;
    // The quarter second is not scaled by the multiplier: level 5 with multiplier 1 allows 2 +
    // 0.25 s after the first ball.
    return now < firstBallTime + f * perfectMultiplier + 0.25f;
}
