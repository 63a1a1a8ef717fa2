/*
 * Moves the scroll content by drag, fling and spring. While the finger is down, Drag places the
 * content and Step only measures its speed; after release Step turns that speed into coasting, or
 * into a spring when the content is past an end. Every move made here goes through SetPosition,
 * which records the written value so that a move by other code can be recognised and the fling
 * dropped.
 */
#include "progression/MapScroll.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Scene.h"
#include "engine/ui/RectTransform.h"

namespace {
// Below these the spring is settled and the fling over.
constexpr float kSettleDistance = 0.5f;
constexpr float kSettleSpeed = 50;
// Slower flings stop: a finger that rested before lifting leaves none.
constexpr float kStopSpeed = 50;
// How fast the measured drag speed follows the finger (per second).
constexpr float kSpeedResponse = 10;

// Critically damped approach of target (smooth-damp), updating velocity.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    const float omega = 2 / smoothTime;
    const float x = omega * dt;
    const float decay = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    float out = target + (change + temp) * decay;
    if ((change > 0) != (out > target)) {  // never swing through the end
        out = target;
        velocity = 0;
    }
    return out;
}
}  // namespace

float MapScroll::position() const {
    return content ? content->transform()->localPosition().y : 0.0f;
}

float MapScroll::maxPosition() const {
    auto* rect = content ? content->GetComponent<engine::RectTransform>() : nullptr;
    // Content shorter than the view gives a range of zero, so it springs back to 0.
    return rect ? std::max(0.0f, rect->sizeDelta.y - viewportHeight) : 0.0f;
}

void MapScroll::SetPosition(float y) {
    if (!content) return;
    const engine::Vec3 p = content->transform()->localPosition();
    content->transform()->SetLocalPosition({p.x, y, p.z});
    _written = y;
}

void MapScroll::ForgetFlingIfMovedElsewhere() {
    if (_written && std::abs(*_written - position()) > 1e-3f) _velocity = 0;
    _written = position();
}

// Past an end the content moves less than the finger: d -> M d / (d + M),
// which never reaches the overscroll limit M.
float MapScroll::Stretch(float raw) const {
    // With a limit of 600, a pull of 300 past an end shows as 200.
    const float lo = minPosition(), hi = maxPosition(), m = maxOverscroll;
    if (raw < lo) return lo - m * (lo - raw) / (lo - raw + m);
    if (raw > hi) return hi + m * (raw - hi) / (raw - hi + m);
    return raw;
}

float MapScroll::Unstretch(float shown) const {
    const float lo = minPosition(), hi = maxPosition(), m = maxOverscroll;
    // The inverse divides by m - s, so s is held just below the limit to keep the result finite.
    const float limit = m * 0.999f;
    if (shown < lo) {
        const float s = std::min(lo - shown, limit);
        return lo - m * s / (m - s);
    }
    if (shown > hi) {
        const float s = std::min(shown - hi, limit);
        return hi + m * s / (m - s);
    }
    return shown;
}

void MapScroll::BeginDrag(float pointerY) {
    ForgetFlingIfMovedElsewhere();
    _dragging = true;
    _velocity = 0;
    _pointerStart = pointerY;
    // Works back to the unstretched position, so grabbing content that is past an end does not
    // make it jump.
    _contentStart = Unstretch(position());
    _lastStepY = position();
}

void MapScroll::Drag(float pointerY) {
    if (!_dragging) return;
    // Measured from the grab point rather than added up per event, so errors do not accumulate.
    SetPosition(Stretch(_contentStart + pointerY - _pointerStart));
}

void MapScroll::EndDrag() {
    _dragging = false;
    if (std::abs(_velocity) < kStopSpeed) _velocity = 0;
}

void MapScroll::Update() { Step(scene().clock().deltaTime()); }

void MapScroll::Step(float dt) {
    if (!content || dt <= 0) return;
    if (_dragging) {
        const float y = position();
        const float measured = (y - _lastStepY) / dt;
        // Smooths the speed over several frames; the weight is capped at 1 so that a long frame
        // cannot overshoot the measured value.
        _velocity += (measured - _velocity) * std::min(1.0f, dt * kSpeedResponse);
        _lastStepY = y;
        return;
    }
    ForgetFlingIfMovedElsewhere();
    float y = position();
    Release(dt, y);
    // A fast fling could pass the overscroll limit within a single frame.
    y = std::clamp(y, minPosition() - maxOverscroll, maxPosition() + maxOverscroll);
    if (y != position()) SetPosition(y);
}

void MapScroll::Release(float dt, float& y) {
    const float target = std::clamp(y, minPosition(), maxPosition());
    if (y != target) {
        y = SmoothDamp(y, target, _velocity, elasticity, dt);
        if (std::abs(y - target) < kSettleDistance && std::abs(_velocity) < kSettleSpeed) {
            y = target;
            _velocity = 0;
        }
        return;
    }
    if (_velocity == 0) return;
    // Raising to the power dt makes the slowdown independent of frame rate: 1000 units per second
    // drops to 135 after one second.
    _velocity *= std::pow(decelerationRate, dt);
    if (std::abs(_velocity) < kStopSpeed) _velocity = 0;
    y += _velocity * dt;
}
