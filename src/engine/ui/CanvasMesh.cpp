/*
 * Builds one vertex list and a run of draw commands from a canvas. Build lays the canvas out, then
 * goes through its draw order; each visible graphic appends triangles, and Emit assigns those new
 * vertices to a command right after. That pairing must hold, because a command's range is worked
 * out from where the previous one ended. Solid shapes, text and the caret sample the font atlas
 * and so can share a command.
 */
#include "engine/ui/CanvasMesh.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FillGeometry.h"
#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLayout.h"

namespace engine {

namespace {

struct Brush {
    const RectTransform* rt;
    Rgba color;
    float radius = 0;  // reference units
    float mode = 0;
};

std::uint8_t Byte(float v) {
    // Rounds to nearest instead of truncating: 0.5 becomes 127.5 and then 128. The clamp keeps
    // out-of-range colours from wrapping in eight bits.
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
}

// Scale of the element's matrix (its x axis), to turn reference units into pixels.
float PixelScale(const RectTransform& rt) { return glm::length(Vec2(rt.localToScreen()[0])); }

UiVertex Vertex(const Brush& b, Vec2 local, Vec2 uv) {
    const float k = PixelScale(*b.rt);
    UiVertex v;
    v.position = b.rt->LocalToScreen(local);
    v.uv = uv;
    v.color[0] = Byte(b.color.r);
    v.color[1] = Byte(b.color.g);
    v.color[2] = Byte(b.color.b);
    v.color[3] = Byte(b.color.a);
    const Rect& r = b.rt->rect();
    // Measured from the centre of the whole element, not of the triangle or glyph being drawn, so
    // a partly filled image keeps the outline of its full rectangle. At scale 2, a corner of a 100
    // x 40 element has an offset of (100, 40) pixels, equal to the half size.
    v.shape = glm::vec4((local - r.center()) * k, r.size() * 0.5f * k);
    v.params = {b.radius * k, b.mode};
    return v;
}

void Quad(std::vector<UiVertex>& out, const Brush& b, const Rect& box, Vec2 uvMin, Vec2 uvMax) {
    const UiVertex a = Vertex(b, box.min, uvMin), c = Vertex(b, box.max, uvMax);
    const UiVertex d = Vertex(b, {box.min.x, box.max.y}, {uvMin.x, uvMax.y});
    const UiVertex e = Vertex(b, {box.max.x, box.min.y}, {uvMax.x, uvMin.y});
    // Two triangles sharing the diagonal a-c, counter-clockwise with y up.
    out.insert(out.end(), {a, e, c, a, c, d});
}

}  // namespace

// Claims every vertex added since the last command. If texture and clip match, the last command
// just grows; otherwise a new one starts at its end. With 6 vertices covered and 18 in the list, a
// change of texture gives first 6, count 12. Only neighbours are merged, which preserves the draw
// order.
void CanvasMesh::Emit(const std::shared_ptr<Texture>& tex, bool clip, const Rect& clipRect) {
    const int end = static_cast<int>(_vertices.size());
    UiCommand* last = _commands.empty() ? nullptr : &_commands.back();
    const bool same =
        last && last->texture == tex && last->clip == clip &&
        (!clip || (last->clipRect.min == clipRect.min && last->clipRect.max == clipRect.max));
    if (same) {
        last->count = end - last->first;
        return;
    }
    const int first = last ? last->first + last->count : 0;
    // A graphic that produced nothing, such as an image with fill amount 0, leaves no empty
    // command.
    if (end > first) _commands.push_back({tex, clip, clipRect, first, end - first});
}

static void AddImage(std::vector<UiVertex>& out, const Image& img, const RectTransform& rt,
                     Vec2 whiteUv) {
    const bool sprited = img.sprite && img.sprite->texture;
    // Corner rounding goes to solid images only; a sprite gets radius 0 and mode 1.
    Brush b{&rt, img.color, sprited ? 0 : img.cornerRadius, sprited ? 1.0f : 0.0f};
    const Rect& r = rt.rect();
    for (const FillVertex& f :
         FillTriangles(r, img.fillMethod, img.fillAmount, img.fillClockwise)) {
        // The fill's uv runs 0..1 over the full rectangle and is mapped into the sprite's own
        // region of its texture.
        const Vec2 uv = sprited ? glm::mix(img.sprite->uvMin, img.sprite->uvMax, f.uv) : whiteUv;
        out.push_back(Vertex(b, f.position, uv));
    }
}

static void AddText(std::vector<UiVertex>& out, const Text& text, const RectTransform& rt,
                    const Font& font, const InputField* field) {
    const auto layout = LayoutText(font, text.text, text.fontSize, rt.rect(), text.alignment);
    if (text.shadowColor.a > 0) {
        // The shadow fades with the text.
        Rgba c = text.shadowColor;
        c.a *= text.color.a;
        // Added before the glyphs so that they cover it.
        const Brush shadow{&rt, c, 0, 2};
        for (const GlyphQuad& q : layout.quads)
            Quad(out, shadow, {q.box.min + text.shadowOffset, q.box.max + text.shadowOffset},
                 q.uvMin, q.uvMax);
    }
    const Brush b{&rt, text.color, 0, 2};
    for (const GlyphQuad& q : layout.quads) Quad(out, b, q.box, q.uvMin, q.uvMax);
    if (!field || !field->caretVisible()) return;
    // The field's position can exceed the stops of this layout, so it is held to the last one.
    // This relies on the layout having at least one stop.
    const size_t at =
        std::min(static_cast<size_t>(field->caretPosition()), layout.caret.size() - 1);
    const Vec2 p = layout.caret[at];
    const float h = text.fontSize;
    const Brush caret{&rt, text.color, 0, 0};
    // One font size tall, a fifth of it below the stop's y: at size 100 it spans y - 20 to y + 80
    // and is 6 wide. The width never drops below 3 units.
    Quad(out, caret, {{p.x, p.y - h * 0.2f}, {p.x + std::max(3.0f, h * 0.06f), p.y + h * 0.8f}},
         font.whiteUv(), font.whiteUv());
}

void CanvasMesh::Build(Canvas& canvas, Vec2 screen, const Font* font) {
    _vertices.clear();
    _commands.clear();
    canvas.Layout(screen);
    const Vec2 white = font ? font->whiteUv() : Vec2(0);
    for (RectTransform* rt : canvas.drawOrder()) {
        for (auto& c : rt->gameObject()->components()) {
            auto* g = dynamic_cast<Graphic*>(c.get());
            if (!g || !g->isActiveAndEnabled() || g->color.a <= 0) continue;
            std::shared_ptr<Texture> tex;
            if (auto* img = dynamic_cast<Image*>(g)) {
                if (img->sprite && img->sprite->texture) tex = img->sprite->texture;
                AddImage(_vertices, *img, *rt, white);
            } else if (auto* text = dynamic_cast<Text*>(g); text && font) {
                const InputField* field = nullptr;
                // The caret belongs only to the text that the parent field names as its
                // textComponent; other texts under that field get none.
                if (Transform* parent = rt->transform()->parent())
                    if (auto* f = parent->gameObject()->GetComponent<InputField>();
                        f && f->textComponent == text)
                        field = f;
                AddText(_vertices, *text, *rt, *font, field);
            }
            // With no font a text adds no vertices, and this call then changes nothing.
            Emit(tex, rt->hasClip(), rt->clipRect());
        }
    }
}

}  // namespace engine
