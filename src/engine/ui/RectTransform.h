#pragma once
// Layout of an interface element inside its parent's rectangle, in the
// canvas's 1080 x 1920 reference units. The object's Transform carries the
// local position (offset of the pivot from the anchor point), rotation and
// scale; this carries anchors, pivot and size.
#include "engine/scene/Component.h"
#include "engine/scene/Math.h"

namespace engine {

class RectTransform : public Component {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    // Size added to the anchors' span (the full size when both anchors meet).
    Vec2 sizeDelta{100, 100};
};

}  // namespace engine
