/*
 * Fits interface elements to the screen and lists them in drawing order. Layout takes a scale and
 * a root rectangle from the safe area, then LayoutChildren walks the hierarchy depth first,
 * handing down rectangle, screen matrix and clip. Active gathers a scene's canvases by
 * sortingOrder.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/platform/Screen.h"
#include "engine/scene/Scene.h"
#include "engine/ui/RectTransform.h"

namespace engine {

// What a child inherits from the element above it.
struct LayoutFrame {
    glm::mat3 toScreen;
    bool hasClip;
    Rect clip;
};

Rect Canvas::SafeArea(Vec2 screen) {
    const Screen::Insets& in = Screen::safeInsets();
    // Insets over a quarter of a side are a page's mistake.
    const float l = std::clamp(in.left, 0.0f, screen.x * 0.25f);
    const float r = std::clamp(in.right, 0.0f, screen.x * 0.25f);
    const float b = std::clamp(in.bottom, 0.0f, screen.y * 0.25f);
    const float t = std::clamp(in.top, 0.0f, screen.y * 0.25f);
    // At least half of each side remains: on a width of 1000, insets of 400 and 0 give x from 250
    // to 1000.
    return {{l, b}, {screen.x - r, screen.y - t}};
}

float Canvas::ScaleFactor(Vec2 screen) const {
    const Vec2 area = SafeArea(screen).size();
    // The smaller ratio lets the whole reference area fit: 1600x900 against 800x600 gives min(2,
    // 1.5) = 1.5. The floor keeps Layout from dividing by zero on an empty screen.
    return std::max(1e-4f,
                    std::min(area.x / referenceResolution.x, area.y / referenceResolution.y));
}

static Rect ScreenBounds(const RectTransform& rt) {
    const Rect& r = rt.rect();
    // Starts inside out so the first corner sets both ends; a rotated element can have any corner
    // outermost, so all four are tested.
    Rect out{Vec2(1e30f), Vec2(-1e30f)};
    for (Vec2 c : {r.min, r.max, Vec2(r.min.x, r.max.y), Vec2(r.max.x, r.min.y)}) {
        const Vec2 s = rt.LocalToScreen(c);
        out.min = glm::min(out.min, s);
        out.max = glm::max(out.max, s);
    }
    return out;
}

void Canvas::LayoutChildren(Transform* parent, const Rect& rect, const LayoutFrame& frame) {
    for (Transform* child : parent->children()) {
        SceneObject* o = child->gameObject();
        if (!o->activeInHierarchy()) continue;
        auto* rt = o->GetComponent<RectTransform>();
        if (!rt) {
            LayoutChildren(child, rect, frame);
            continue;
        }
        rt->ApplyLayout(rect, frame.toScreen, frame.hasClip, frame.clip);
        // Added before its children, so a parent precedes them in the list.
        _drawOrder.push_back(rt);
        LayoutFrame next{rt->localToScreen(), frame.hasClip, frame.clip};
        if (rt->clipsChildren) {
            const Rect own = ScreenBounds(*rt);
            next.clip = frame.hasClip ? frame.clip.Intersect(own) : own;
            next.hasClip = true;
        }
        LayoutChildren(child, rt->rect(), next);
    }
}

void Canvas::Layout(Vec2 screen) {
    _drawOrder.clear();
    const float k = ScaleFactor(screen);
    const Rect area = SafeArea(screen);
    const Vec2 size = area.size() / k;
    glm::mat3 toScreen(1);
    toScreen[0][0] = toScreen[1][1] = k;
    // The third column is the translation: the canvas origin lands on the safe area's centre.
    toScreen[2] = glm::vec3(area.center(), 1);
    if (auto* own = gameObject()->GetComponent<RectTransform>()) own->ApplyRoot(size, toScreen);
    LayoutChildren(transform(), {-size * 0.5f, size * 0.5f}, {toScreen, false, {}});
}

std::vector<Canvas*> Canvas::Active(const Scene& scene) {
    std::vector<Canvas*> out;
    scene.ForEach<Canvas>([&](Canvas& c) {
        if (c.isActiveAndEnabled()) out.push_back(&c);
    });
    // Stable, so canvases of equal sortingOrder stay in creation order.
    std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
        return a->sortingOrder < b->sortingOrder;
    });
    return out;
}

}  // namespace engine
