#pragma once
// Finds the interface elements under a screen point on its canvas (the
// Canvas on the same object): active, enabled graphics marked as raycast
// targets whose rectangle (rotation and clipping included) holds the point.
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Math.h"

namespace engine {

class Graphic;
class Scene;
class SceneObject;

struct PointerEventData {
    Vec2 position{0};  // framebuffer pixels from the bottom-left
};

struct RaycastResult {
    Graphic* graphic = nullptr;
    SceneObject* gameObject = nullptr;
    int sortingOrder = 0;
};

class GraphicRaycaster : public Component {
public:
    // Appends the hits, topmost first; returns how many were added.
    int Raycast(const PointerEventData& event, std::vector<RaycastResult>& results) const;
    // Every raycaster active in the scene now, top canvas first.
    static std::vector<GraphicRaycaster*> AllActive(const Scene& scene);
    // Hits of all active raycasters, topmost first.
    static std::vector<RaycastResult> RaycastAll(const Scene& scene, const PointerEventData& event);
};

}  // namespace engine
