/*
 * Lays out the active canvases for one screen size, records their visible texts and images in
 * drawing order with their screen bounds, and answers from that list what covers a point or is
 * within reach. The constructor does all the collecting, so glyphs and bounds keep the state of
 * that moment even if the scene changes later. The records hold plain pointers into the scene,
 * which therefore has to outlive the probe.
 */
#include "LayoutProbe.h"

#include <algorithm>

#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"

namespace layout {

using engine::Rect;
using engine::Vec2;

namespace {

// All four corners go through the transform, because under a rotation any of them can be the
// extreme one. The box starts inside out, so the first corner sets both its min and its max.
Rect ToScreen(const engine::RectTransform& rt, const Rect& local) {
    Rect out{Vec2(1e30f), Vec2(-1e30f)};
    for (Vec2 c :
         {local.min, local.max, Vec2(local.min.x, local.max.y), Vec2(local.max.x, local.min.y)}) {
        const Vec2 s = rt.LocalToScreen(c);
        out.min = glm::min(out.min, s);
        out.max = glm::max(out.max, s);
    }
    return out;
}

bool Visible(const engine::Graphic& g) { return g.color.a > 0.02f; }

}  // namespace

Probe::Probe(engine::Scene& scene, Vec2 screen) : _screen(screen) {
    const engine::Font* font = engine::Font::Default();
    for (engine::Canvas* canvas : engine::Canvas::Active(scene)) {
        canvas->Layout(screen);
        for (engine::RectTransform* rt : canvas->drawOrder()) {
            engine::SceneObject* o = rt->gameObject();
            Drawn d;
            d.rt = rt;
            if (auto* text = o->GetComponent<engine::Text>(); text && font) {
                if (!text->isActiveAndEnabled() || !Visible(*text) || text->text.empty()) continue;
                d.graphic = d.text = text;
                d.glyphs = engine::LayoutText(*font, text->text, text->fontSize, rt->rect(),
                                              text->alignment);
                // A text that lays out to no quads would leave the inside-out box below as its
                // bounds, so it is dropped here.
                if (d.glyphs.quads.empty()) continue;
                Rect g{Vec2(1e30f), Vec2(-1e30f)};
                for (const auto& q : d.glyphs.quads) {
                    g.min = glm::min(g.min, q.box.min);
                    g.max = glm::max(g.max, q.box.max);
                }
                d.bounds = ToScreen(*rt, g);
            } else if (auto* img = o->GetComponent<engine::Image>()) {
                if (!img->isActiveAndEnabled() || !Visible(*img) || img->fillAmount <= 0) continue;
                d.graphic = img;
                d.bounds = ToScreen(*rt, rt->rect());
            } else {
                continue;
            }
            _drawn.push_back(std::move(d));
        }
    }
    // The last match wins, since a later shade also covers the earlier ones: with shades at 4 and
    // 9 the result is 9, the shade itself included. A shade is an image of alpha 0.3 or more that
    // reaches all four screen edges to within a pixel. With no match the index stays 0 and
    // everything is in reach.
    for (size_t i = 0; i < _drawn.size(); ++i) {
        const Drawn& d = _drawn[i];
        const bool shade = !d.text && d.graphic->color.a >= 0.3f && d.bounds.min.x <= 1 &&
                           d.bounds.min.y <= 1 && d.bounds.max.x >= screen.x - 1 &&
                           d.bounds.max.y >= screen.y - 1;
        const bool modal = d.rt->gameObject()->name == "PrivacyBanner";
        if (shade || modal) _firstInReach = i;
    }
}

bool Probe::Within(const engine::SceneObject* o, const engine::SceneObject* ancestor) {
    for (const engine::Transform* t = o->transform(); t; t = t->parent())
        if (t->gameObject() == ancestor) return true;
    return false;
}

bool Probe::UnderNamed(const engine::SceneObject* o, const std::string& name) {
    for (const engine::Transform* t = o->transform(); t; t = t->parent())
        if (t->gameObject()->name == name) return true;
    return false;
}

std::string Probe::PathOf(const engine::SceneObject* o) {
    std::string path;
    for (const engine::Transform* t = o->transform(); t; t = t->parent())
        path = t->gameObject()->name + (path.empty() ? "" : "/" + path);
    return path;
}

bool Probe::Passing(const engine::SceneObject* o) {
    return UnderNamed(o, "ScoreIncrementPool") || UnderNamed(o, "PaperPool") ||
           UnderNamed(o, "PerfectContainer");
}

bool Probe::Covers(const Drawn& d, Vec2 point) const {
    // Glyphs can run past their rectangle, so a text is not rejected here but judged by its glyph
    // boxes further down. The clip rectangle still applies to both kinds.
    if (!d.rt->ContainsScreenPoint(point) && !d.text) return false;
    if (d.rt->hasClip() && !d.rt->clipRect().Contains(point)) return false;
    if (!d.text) return true;
    const Vec2 local = d.rt->ScreenToLocal(point);
    for (const auto& q : d.glyphs.quads)
        if (q.box.Contains(local)) return true;
    return false;
}

const Drawn* Probe::TopAt(Vec2 point) const {
    // Walks from the last drawn to the first. The index is unsigned, so it is compared before it
    // is decremented: the loop ends after 0 without wrapping, and an empty list is never entered.
    for (size_t i = _drawn.size(); i-- > 0;) {
        const Drawn& d = _drawn[i];
        if (Passing(d.rt->gameObject())) continue;
        if (Covers(d, point)) return &d;
    }
    return nullptr;
}

bool Probe::OnScreen(const Rect& r, float tolerance) const {
    return r.min.x >= -tolerance && r.min.y >= -tolerance && r.max.x <= _screen.x + tolerance &&
           r.max.y <= _screen.y + tolerance;
}

}  // namespace layout
