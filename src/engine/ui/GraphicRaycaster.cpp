/*
 * Turns a screen point into a list of hit graphics. RaycastAll sorts the active raycasters by
 * canvas order and lets each append its hits to one shared list, so the front canvas's hits come
 * first. Raycast lays its canvas out before testing, as the rectangles and matrices come from that
 * pass.
 */
#include "engine/ui/GraphicRaycaster.h"

#include <algorithm>

#include "engine/platform/Screen.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {

int GraphicRaycaster::Raycast(const PointerEventData& e, std::vector<RaycastResult>& out) const {
    if (!isActiveAndEnabled()) return 0;
    auto* canvas = gameObject()->GetComponent<Canvas>();
    if (!canvas || !canvas->isActiveAndEnabled()) return 0;
    canvas->Layout(Vec2(Screen::width(), Screen::height()));
    const auto& order = canvas->drawOrder();
    int hits = 0;
    // The last element drawn lies on top, so walking the draw order backwards yields the topmost
    // hits first.
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        RectTransform* rt = *it;
        for (auto& c : rt->gameObject()->components()) {
            auto* g = dynamic_cast<Graphic*>(c.get());
            if (!g || !g->raycastTarget || !g->isActiveAndEnabled()) continue;
            // Graphics of one object share its rectangle: a miss ends the object, and a hit is
            // reported once for it.
            if (!rt->ContainsScreenPoint(e.position)) break;
            out.push_back({g, rt->gameObject(), canvas->sortingOrder});
            ++hits;
            break;
        }
    }
    return hits;
}

std::vector<GraphicRaycaster*> GraphicRaycaster::AllActive(const Scene& scene) {
    std::vector<GraphicRaycaster*> out;
    scene.ForEach<GraphicRaycaster>([&](GraphicRaycaster& r) {
        if (r.isActiveAndEnabled() && r.gameObject()->GetComponent<Canvas>()) out.push_back(&r);
    });
    std::stable_sort(out.begin(), out.end(),
                     [](const GraphicRaycaster* a, const GraphicRaycaster* b) {
                         // AllActive kept just the raycasters with a Canvas, so neither lookup is
                         // null here.
                         return a->gameObject()->GetComponent<Canvas>()->sortingOrder >
                                b->gameObject()->GetComponent<Canvas>()->sortingOrder;
                     });
    return out;
}

std::vector<RaycastResult> GraphicRaycaster::RaycastAll(const Scene& scene,
                                                        const PointerEventData& e) {
    std::vector<RaycastResult> out;
    for (GraphicRaycaster* r : AllActive(scene)) r->Raycast(e, out);
    return out;
}

}  // namespace engine
