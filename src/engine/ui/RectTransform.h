#pragma once
// Layout of an interface element inside its parent's rectangle, in the
// canvas's 1080 x 1920 reference units. The object's Transform carries the
// local position (offset of the pivot from the anchor point), rotation (its
// turn about z) and scale; this carries anchors, pivot and size.
//
// The canvas's layout pass (Canvas::Layout) fills in the computed rectangle
// and the matrix to screen pixels; raycasts and drawing read them.
#include <glm/mat3x3.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/Math.h"
#include "engine/ui/Rect.h"

namespace engine {

class RectTransform : public Component {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    // Size added to the anchors' span (the full size when both anchors meet).
    Vec2 sizeDelta{100, 100};
    // Children are drawn and hit only inside this rectangle (a scroll view's viewport).
    bool clipsChildren = false;

    // Both anchors at one point of the parent (0..1 each way).
    void SetAnchor(Vec2 a) { anchorMin = anchorMax = a; }
    // Stretch over the whole parent.
    void Stretch() {
        anchorMin = {0, 0};
        anchorMax = {1, 1};
        sizeDelta = {0, 0};
    }

    // Computed by the layout: the rectangle relative to the pivot, in
    // reference units, and the map from those units to screen pixels.
    const Rect& rect() const { return _rect; }
    const glm::mat3& localToScreen() const { return _toScreen; }
    Vec2 LocalToScreen(Vec2 local) const;
    Vec2 ScreenToLocal(Vec2 screen) const;
    // Inside the rectangle and inside every clipping ancestor.
    bool ContainsScreenPoint(Vec2 screen) const;
    bool hasClip() const { return _hasClip; }
    const Rect& clipRect() const { return _clip; }  // screen pixels

    // The layout step for this element, given its parent's computed values.
    void ApplyLayout(const Rect& parentRect, const glm::mat3& parentToScreen, bool hasClip,
                     const Rect& clip);
    // The root of a canvas: size in reference units, centred on the screen.
    void ApplyRoot(Vec2 size, const glm::mat3& toScreen);

private:
    Rect _rect;
    glm::mat3 _toScreen{1};
    bool _hasClip = false;
    Rect _clip;
};

}  // namespace engine
