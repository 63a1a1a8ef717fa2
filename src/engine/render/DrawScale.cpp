#include "engine/render/DrawScale.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
constexpr float kWindow = 0.5f;       // seconds of frames judged together
constexpr float kLongFrame = 1.15f;   // of the budget: running long
constexpr float kShortFrame = 1.05f;  // of the budget: keeping the rate
constexpr float kGoodBeforeRaise = 2;
constexpr float kRaiseStep = 1.06f;
constexpr float kLargestDrop = 0.75f;
constexpr float kSmallestDrop = 0.94f;
constexpr float kSoonAfterRaise = 3;  // a fall this soon blames the raise
constexpr float kLongestBackoff = 64;
constexpr float kMultisampleLevel = 1.06f;  // the step above full resolution
}  // namespace

bool DrawScale::multisample() const {
    if (!multisampling) return false;
    return fixed > 0 ? fixed >= 1 : _multisample && _share >= 1;
}

float DrawScale::Level() const { return multisample() ? kMultisampleLevel : share(); }

float DrawScale::share() const {
    const float lowest = std::clamp(floor, 0.05f, 1.0f);
    return fixed > 0 ? std::min(fixed, 1.0f) : std::clamp(_share, lowest, 1.0f);
}

void DrawScale::Frame(float seconds, float budget) {
    if (fixed > 0 || seconds <= 0 || budget <= 0) return;
    _windowTime += seconds;
    ++_windowFrames;
    _sinceRaise += seconds;
    _blockedFor = std::max(0.0f, _blockedFor - seconds);
    if (_windowTime < kWindow) return;
    const float mean = _windowTime / static_cast<float>(_windowFrames);
    _windowTime = 0;
    _windowFrames = 0;
    if (mean > budget * kLongFrame) {
        Lower(mean, budget);
        return;
    }
    _goodTime = mean <= budget * kShortFrame ? _goodTime + kWindow : 0;
    if (_goodTime >= kGoodBeforeRaise) Raise();
}

void DrawScale::Lower(float mean, float budget) {
    _goodTime = 0;
    const float before = share();
    if (_sinceRaise < kSoonAfterRaise) {
        _blockedFrom = Level();
        _blockedFor = _backoff;
        _backoff = std::min(_backoff * 2, kLongestBackoff);
    }
    if (multisample()) {
        _multisample = false;
        return;
    }
    _multisample = false;
    const float drop = std::clamp(std::sqrt(budget / mean), kLargestDrop, kSmallestDrop);
    _share = std::max(floor, before * drop);
}

void DrawScale::Raise() {
    _goodTime = 0;
    const bool top = share() >= 1 && (multisample() || !multisampling);
    if (top) {
        _backoff = 4;  // at the top with room: forgive old falls
        return;
    }
    const float next = share() >= 1 ? kMultisampleLevel : std::min(1.0f, share() * kRaiseStep);
    if (_blockedFor > 0 && next >= _blockedFrom * 0.999f) return;
    if (next > 1)
        _multisample = true;
    else
        _share = next;
    _sinceRaise = 0;
}

}  // namespace engine
