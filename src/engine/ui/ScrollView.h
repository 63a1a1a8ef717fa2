#pragma once
// A vertical list that the player drags: content (anchored at the top of
// viewport) moves up and down inside viewport, which clips it; after a
// release it glides on and slows down. Normalized position 1 shows the top,
// 0 the bottom.
#include <functional>

#include "engine/scene/Component.h"
#include "engine/scene/Math.h"

namespace engine {

class RectTransform;

class ScrollView : public Component {
public:
    RectTransform* viewport = nullptr;
    RectTransform* content = nullptr;
    bool inertia = true;
    // Share of the speed kept after one second of gliding.
    float decelerationRate = 0.135f;
    std::function<void(float)> onValueChanged;

    // How far the content can move, in reference units (0 when it fits).
    float scrollRange() const;
    float verticalNormalizedPosition() const;
    void SetVerticalNormalizedPosition(float v);
    float velocity() const { return _velocity; }
    void SetVelocity(float v) { _velocity = v; }

    // Called by the event system with pointer motion in reference units.
    void BeginDrag();
    void Drag(float deltaY);
    void EndDrag();
    bool dragging() const { return _dragging; }

    void Awake() override;
    void Update() override;

private:
    void SetOffset(float y);
    float Offset() const;
    bool _dragging = false;
    float _velocity = 0;  // reference units per second, + moves content up
    float _dragMoved = 0;
    float _dragTime = 0;
};

}  // namespace engine
