#include "engine/render/DrawScale.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
constexpr float kWindow = 0.5f;  // seconds of frames judged together
// Frames are held to this share of the longest that keeps real time: room
// for the frames of a window that run longer than its mean.
constexpr float kAim = 0.8f;
constexpr float kLongFrame = 1.15f;   // of the aim: running long
constexpr float kShortFrame = 1.05f;  // of the aim: room to go up
constexpr float kGoodBeforeRaise = 2;
constexpr float kRaiseStep = 1.06f;
constexpr float kLargestDrop = 0.75f;
constexpr float kSmallestDrop = 0.94f;
constexpr float kSoonAfterRaise = 3;  // a fall this soon blames the raise
constexpr float kLongestBackoff = 64;
constexpr float kSame = 1e-4f;

// One number for a step of the scale, rising with the pixels drawn: the
// scene's share at one frame pixel a window pixel (up to 1), then the
// frame's density (up to `top`), then the scene's share at the top density,
// then multisampling.
float LevelOf(float ratio, float share, bool dropped, float top) {
    if (dropped) return share - 1;
    if (ratio < top) return ratio > 1 + kSame ? ratio : share;
    return top + share - 1 / top;
}
}  // namespace

float DrawScale::ratio() const {
    if (fixed > 0 || _ratio <= 0) return Top();
    return std::clamp(_ratio, 1.0f, Top());
}

bool DrawScale::multisample() const { return multisampling && (fixed > 0 || _multisample); }

float DrawScale::Level() const {
    return LevelOf(ratio(), share(), multisampling && !multisample(), Top());
}

float DrawScale::share() const {
    const float lowest = std::clamp(floor, 0.05f, 1.0f);
    return fixed > 0 ? std::min(fixed, 1.0f) : std::clamp(_share, lowest, 1.0f);
}

void DrawScale::Frame(float seconds, float longest) {
    if (fixed > 0 || seconds <= 0 || longest <= 0) return;
    _windowTime += seconds;
    ++_windowFrames;
    _sinceRaise += seconds;
    _blockedFor = std::max(0.0f, _blockedFor - seconds);
    if (_windowTime < kWindow) return;
    const float mean = _windowTime / static_cast<float>(_windowFrames);
    const float budget = longest * kAim;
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
    if (_sinceRaise < kSoonAfterRaise) {
        _blockedFrom = Level();
        _blockedFor = _backoff;
        _backoff = std::min(_backoff * 2, kLongestBackoff);
    }
    const float top = Top(), r = ratio(), s = share();
    const float lowest = std::clamp(floor, 0.05f, 1.0f);
    if (r <= 1 + kSame && s <= lowest + kSame) {
        _multisample = false;  // the last resort: edges stay smooth above it
        return;
    }
    const float drop = std::clamp(std::sqrt(budget / mean), kLargestDrop, kSmallestDrop);
    // At the top density the scene goes down to a window pixel a scene
    // pixel first: the frame's own pixels cost as much as the scene's.
    const float dense = std::max(1 / top, lowest);
    if (r >= top && top > 1 && s > dense + kSame) {
        _ratio = top;
        _share = std::max(dense, s * drop);
    } else if (r > 1 + kSame) {
        _ratio = std::max(1.0f, r - ratioStep);
        _share = 1 / _ratio;
    } else {
        _ratio = 1;
        _share = std::max(floor, s * drop);
    }
}

void DrawScale::Raise() {
    _goodTime = 0;
    const float top = Top(), r = ratio(), s = share();
    float nextRatio = r, nextShare = s;
    bool nextMultisample = true;
    if (multisampling && !multisample()) {
        // Multisampling first: what went last comes back first.
    } else if (r >= top) {
        if (s >= 1) {
            _backoff = 4;  // at the top with room: forgive old falls
            return;
        }
        nextShare = std::min(1.0f, s * kRaiseStep);
    } else if (r > 1 + kSame || s >= 1) {
        nextRatio = std::min(top, r + ratioStep);
        nextShare = 1 / nextRatio;
    } else {
        nextShare = std::min(1.0f, s * kRaiseStep);
    }
    const float next = LevelOf(nextRatio, nextShare, false, top);
    if (_blockedFor > 0 && next >= _blockedFrom - kSame) return;
    _ratio = nextRatio;
    _share = nextShare;
    _multisample = nextMultisample;
    _sinceRaise = 0;
}

}  // namespace engine
