/*
 * Builds the pieces that the scene code puts its objects together from: materials, mesh renderers,
 * object pools and interface elements. The interface builders stack on one another: Ui makes a
 * placed rectangle, Label and Panel add a text or an image to one, and ButtonObject and Tick are
 * put together from those. Builders of scene objects, Tick aside, return a raw pointer to what
 * they added, so that the caller can go on setting fields. Nothing is remembered between calls.
 */
#include "scene/SceneKit.h"

namespace kit {

std::shared_ptr<engine::Material> Lit(const std::string& name, Rgba color, float gloss) {
    auto m = std::make_shared<engine::Material>();
    m->name = name;
    m->shader = "lit";
    m->SetColor(color);
    m->SetFloat("_Glossiness", gloss);
    return m;
}

std::shared_ptr<engine::Material> Unlit(const std::string& name, Rgba color) {
    // Starts from a lit material with no gloss and then swaps the shader, so a change to the
    // common setup in Lit reaches unlit materials too.
    auto m = Lit(name, color, 0);
    m->shader = "unlit";
    return m;
}

// The top byte of the 24 bits is red: 0x2F9E5A gives 47, 158 and 90, each divided by 255. Higher
// bits are masked off, so alpha can come only from a.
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
    // Takes no anchor, place or size: the rectangle follows its parent's.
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
    // The corner radius is half the height, which rounds the short sides fully: a 480 by 150
    // button gets 75, and a 120 by 120 one becomes a disc.
    engine::Image* img = Panel(s, name, parent, anchor, position, size, color, size.y * 0.5f);
    SceneObject* o = img->gameObject();
    o->AddComponent<engine::Button>();
    // The caption is the new button's first child, and BuildSound fetches it as child 0. An empty
    // caption makes no child, for callers that add labels of their own.
    if (!caption.empty())
        Label(s, "Caption", o->transform(), {0.5f, 0.5f}, {0, 0}, size, fontSize, {1, 1, 1, 1},
              caption);
    return o;
}

void Tick(engine::Scene& s, Transform* parent, float size, Rgba color) {
    // Both strokes scale with size: at 100 they are 14 thick, 38 and 66 long, with ends rounded by
    // 7.
    const float w = size * 0.14f;
    engine::Image* a = Panel(s, "TickShort", parent, {0.5f, 0.5f}, {-size * 0.18f, -size * 0.06f},
                             {size * 0.38f, w}, color, w / 2);
    a->transform()->SetLocalEulerAngles({0, 0, -45});
    engine::Image* b = Panel(s, "TickLong", parent, {0.5f, 0.5f}, {size * 0.1f, size * 0.04f},
                             {size * 0.66f, w}, color, w / 2);
    b->transform()->SetLocalEulerAngles({0, 0, 50});
    // The strokes are left out of pointer hits, so a tick lying on a button does not take its
    // presses.
    a->raycastTarget = b->raycastTarget = false;
}

}  // namespace kit
