/*
 * Moves the content by its local y, from 0 at the top to scrollRange at the bottom. Drags, glides
 * and position changes all go through SetOffset, which clamps and notifies. Drag adds movement
 * while Update ages it, and EndDrag turns the two sums into the glide speed that later Updates use
 * up.
 */
#include "engine/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void ScrollView::Awake() {
    if (viewport) viewport->clipsChildren = true;
}

float ScrollView::scrollRange() const {
    if (!viewport || !content) return 0;
    return std::max(0.0f, content->rect().size().y - viewport->rect().size().y);
}

float ScrollView::Offset() const { return content ? content->transform()->localPosition().y : 0; }

void ScrollView::SetOffset(float y) {
    if (!content) return;
    const float clamped = std::clamp(y, 0.0f, scrollRange());
    Vec3 p = content->transform()->localPosition();
    // Pushing against an end changes nothing and so makes no callback.
    if (p.y == clamped) return;
    p.y = clamped;
    content->transform()->SetLocalPosition(p);
    if (onValueChanged) onValueChanged(verticalNormalizedPosition());
}

float ScrollView::verticalNormalizedPosition() const {
    const float range = scrollRange();
    // Range 400 and offset 100 give 1 - 0.25 = 0.75; content that fits counts as at the top.
    return range > 0 ? 1 - Offset() / range : 1;
}

void ScrollView::SetVerticalNormalizedPosition(float v) {
    SetOffset((1 - std::clamp(v, 0.0f, 1.0f)) * scrollRange());
}

void ScrollView::BeginDrag() {
    _dragging = true;
    _velocity = 0;
    _dragMoved = 0;
    _dragTime = 0;
}

void ScrollView::Drag(float dy) {
    SetOffset(Offset() + dy);
    _dragMoved += dy;
}

void ScrollView::EndDrag() {
    _dragging = false;
    // The 0.05 s floor tames very short drags: 8 units in 0.02 s give 160 per second, not 400.
    // With no Update since BeginDrag the speed is 0.
    _velocity = _dragTime > 0 ? _dragMoved / std::max(_dragTime, 0.05f) : 0;
}

void ScrollView::Update() {
    const float dt = scene().clock().deltaTime();
    if (_dragging) {
        // Speed of the last moments of the drag, for the glide after release.
        _dragTime = _dragTime * 0.8f + dt;
        _dragMoved *= 0.8f;
        return;
    }
    if (!inertia || std::abs(_velocity) < 1) {
        _velocity = 0;
        return;
    }
    SetOffset(Offset() + _velocity * dt);
    // The power of dt makes the slowing independent of the frame rate.
    _velocity *= std::pow(decelerationRate, dt);
    if (Offset() <= 0 || Offset() >= scrollRange()) _velocity = 0;
}

}  // namespace engine
