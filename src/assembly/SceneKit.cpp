/*
 * Builds scene objects and returns raw pointers to them or to the component just added, so the
 * caller can go on setting them up. The scene creates every object, while materials come back as
 * shared pointers. The interface helpers stack: a button is a panel with a button component and
 * perhaps a label, and panels and labels both start as a plain anchored rectangle. The tick and
 * the gear are put together from panels as well, under a parent the caller has already made.
 */
#include "assembly/SceneKit.h"

namespace kit {

std::shared_ptr<engine::Material> Lit(const std::string& name, Rgba color, float gloss) {
    auto m = std::make_shared<engine::Material>();
    m->name = name;
    m->shader = "lit";
    m->SetColor(color);
    m->SetFloat("_Glossiness", gloss);
    return m;
}

// Goes through Lit and then swaps the shader, so the gloss property is still present, at 0.
std::shared_ptr<engine::Material> Unlit(const std::string& name, Rgba color) {
    auto m = Lit(name, color, 0);
    m->shader = "unlit";
    return m;
}

// Reads rgb as 0xRRGGBB and scales each byte to 0..1: 0x5A5A6E gives 90/255, 90/255, 110/255,
// about 0.35, 0.35, 0.43. Bits above the low 24 are masked off, so opacity comes from a alone.
Rgba Hex(unsigned rgb, float a) {
    return {((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f, a};
}

SceneObject* Object(engine::Scene& s, const std::string& name, Transform* parent, Vec3 position) {
    SceneObject* o = s.CreateObject(name, parent);
    o->transform()->SetLocalPosition(position);
    return o;
}

engine::MeshRenderer* AddRenderer(SceneObject* o, std::shared_ptr<engine::Mesh> mesh,
                                  std::shared_ptr<engine::Material> material, bool shadows) {
    auto* r = o->AddComponent<engine::MeshRenderer>();
    r->mesh = std::move(mesh);
    r->SetSharedMaterial(std::move(material));
    r->castShadows = shadows;
    return r;
}

// Only stores the template and the count; no pooled part is built during this call.
Pool* MakePool(engine::Scene& s, const std::string& name, Transform* parent, engine::Template part,
               int size) {
    SceneObject* o = s.CreateObject(name, parent);
    Pool* p = o->AddComponent<Pool>();
    p->poolPart = std::move(part);
    p->size = size;
    return p;
}

SceneObject* Ui(engine::Scene& s, const std::string& name, Transform* parent, Vec2 anchor,
                Vec2 position, Vec2 size) {
    SceneObject* o = s.CreateObject(name, parent);
    auto* rt = o->AddComponent<engine::RectTransform>();
    rt->SetAnchor(anchor);
    rt->sizeDelta = size;
    o->transform()->SetLocalPosition({position.x, position.y, 0});
    return o;
}

SceneObject* UiFill(engine::Scene& s, const std::string& name, Transform* parent) {
    SceneObject* o = s.CreateObject(name, parent);
    o->AddComponent<engine::RectTransform>()->Stretch();
    return o;
}

engine::Text* Label(engine::Scene& s, const std::string& name, Transform* parent, Vec2 anchor,
                    Vec2 position, Vec2 size, float fontSize, Rgba color, const std::string& text) {
    auto* t = Ui(s, name, parent, anchor, position, size)->AddComponent<engine::Text>();
    t->fontSize = fontSize;
    t->color = color;
    t->text = text;
    return t;
}

engine::Image* Panel(engine::Scene& s, const std::string& name, Transform* parent, Vec2 anchor,
                     Vec2 position, Vec2 size, Rgba color, float corner) {
    auto* img = Ui(s, name, parent, anchor, position, size)->AddComponent<engine::Image>();
    img->color = color;
    img->cornerRadius = corner;
    return img;
}

SceneObject* ButtonObject(engine::Scene& s, const std::string& name, Transform* parent, Vec2 anchor,
                          Vec2 position, Vec2 size, Rgba color, const std::string& caption,
                          float fontSize) {
    // A corner radius of half the height makes the short ends round: 320 x 120 gets radius 60, and
    // 120 x 120 becomes a full circle.
    engine::Image* img = Panel(s, name, parent, anchor, position, size, color, size.y * 0.5f);
    SceneObject* o = img->gameObject();
    o->AddComponent<engine::Button>();
    // An empty caption adds no child at all, which leaves the button free for a drawn icon.
    if (!caption.empty())
        Label(s, "Caption", o->transform(), {0.5f, 0.5f}, {0, 0}, size, fontSize, {1, 1, 1, 1},
              caption);
    return o;
}

void Tick(engine::Scene& s, Transform* parent, float size, Rgba color) {
    // Anchored by fractions of the parent, so the tick grows with it.
    auto bar = [&](const char* name, Vec2 centre, Vec2 extent, float angle) {
        // The size passed in affects only the corner radius here (120 gives 8.4); the bar's extent
        // comes from the anchors set below, with a zero size added to them.
        engine::Image* b = Panel(s, name, parent, centre, {0, 0}, {0, 0}, color, size * 0.07f);
        auto* rt = b->gameObject()->GetComponent<engine::RectTransform>();
        // Replaces the point anchor with a span: the short bar, centre (0.32, 0.44) and extent
        // (0.38, 0.14), runs from (0.13, 0.37) to (0.51, 0.51) of the parent.
        rt->anchorMin = centre - extent * 0.5f;
        rt->anchorMax = centre + extent * 0.5f;
        b->transform()->SetLocalEulerAngles({0, 0, angle});
        b->raycastTarget = false;
    };
    bar("TickShort", {0.32f, 0.44f}, {0.38f, 0.14f}, -45);
    bar("TickLong", {0.6f, 0.54f}, {0.66f, 0.14f}, 50);
}

void Gear(engine::Scene& s, Transform* parent, float size, Rgba color) {
    // Six teeth from three crossed bars, a wheel over them and a hole.
    for (float angle : {0.0f, 60.0f, 120.0f})
        Panel(s, "Teeth", parent, {0.5f, 0.5f}, {0, 0}, {size, size * 0.22f}, color, size * 0.05f)
            ->transform()
            ->SetLocalEulerAngles({0, 0, angle});
    // At size 100 the bars reach 50 from the centre and the wheel 36, so each tooth shows 14.
    Panel(s, "Wheel", parent, {0.5f, 0.5f}, {0, 0}, {size * 0.72f, size * 0.72f}, color,
          size * 0.36f);
    // The hole is a painted disc in a fixed grey, not a cut-out, so it does not follow color or
    // the parent's colour.
    Panel(s, "Hole", parent, {0.5f, 0.5f}, {0, 0}, {size * 0.3f, size * 0.3f}, Hex(0x5A5A6E),
          size * 0.15f);
    // Touches must reach the parent, so its images below stop catching them. This covers every
    // direct child, including those added before this call, but not the parent's own image.
    for (Transform* c : parent->children())
        if (auto* img = c->gameObject()->GetComponent<engine::Image>()) img->raycastTarget = false;
}

}  // namespace kit
