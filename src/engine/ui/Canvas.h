#pragma once
// The root of an interface: its descendants with a RectTransform are laid
// out in reference units (1080 x 1920 by default) scaled uniformly so the
// reference fits the screen; the longer side gets the extra room, so
// anchors at the edges stay at the edges on any portrait screen. The
// reference is fitted into the safe area, so nothing sits under a notch.
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Math.h"
#include "engine/ui/Rect.h"

namespace engine {

class RectTransform;
class Scene;
class Transform;
struct LayoutFrame;

class Canvas : public Component {
public:
    Vec2 referenceResolution{1080, 1920};
    // Higher orders draw later (on top) and are hit first.
    int sortingOrder = 0;

    // The part of the screen the interface is laid out in: all of it less
    // the safe-area insets (Screen::safeInsets).
    static Rect SafeArea(Vec2 screenSize);
    float ScaleFactor(Vec2 screenSize) const;
    // Size of the whole canvas in reference units for this screen.
    Vec2 Size(Vec2 screenSize) const { return screenSize / ScaleFactor(screenSize); }

    // Computes every active element's rectangle and screen matrix; fills the
    // draw order (parents before children, siblings in order).
    void Layout(Vec2 screenSize);
    const std::vector<RectTransform*>& drawOrder() const { return _drawOrder; }

    // Active canvases, lowest sorting order first.
    static std::vector<Canvas*> Active(const Scene& scene);

private:
    void LayoutChildren(Transform* parent, const Rect& rect, const LayoutFrame& frame);
    std::vector<RectTransform*> _drawOrder;
};

}  // namespace engine
