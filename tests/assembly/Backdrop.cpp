/*
 * Renders a scene offscreen with its texts made transparent, keeps the pixels in memory and tells
 * which colour lies under a screen point; small helpers work out luminance, contrast and blending.
 * Open has to succeed before Draw, and Draw has to run before At, which reads the pixels and the
 * scale that the last Draw left behind. Draw changes the scene only for the time of the rendering:
 * text and shadow alphas are put back and the canvases are laid out for the full screen again.
 */
#include "Backdrop.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace layout {

namespace {

float Linear(float c) { return c <= 0.03928f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); }

// A quarter of the screen's pixels is plenty to know what lies behind a
// glyph, and keeps the drawing quick.
constexpr float kPictureScale = 0.25f;

}  // namespace

float Luminance(Colour c) {
    return 0.2126f * Linear(c.r) + 0.7152f * Linear(c.g) + 0.0722f * Linear(c.b);
}

float Contrast(Colour a, Colour b) {
    const float la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

Colour Mix(Colour over, float alpha, Colour under) {
    return {over.r * alpha + under.r * (1 - alpha), over.g * alpha + under.g * (1 - alpha),
            over.b * alpha + under.b * (1 - alpha)};
}

std::string Backdrop::Open() {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    engine::WindowOptions o;
    o.width = 270;
    o.height = 480;
    o.hidden = true;
    o.vsync = false;
    std::string error;
    // Only a window that fails to open sets _noContext; a framebuffer or renderer failure returns
    // a message with the flag still false.
    if (!_window.Open(o, error)) {
        _noContext = true;
        return error;
    }
    if (!_target.Create(o.width, o.height, 1, _window.colorFormat())) return "no framebuffer";
    if (!_renderer.Init(error)) return error;
    return "";
}

void Backdrop::Draw(engine::Scene& scene, engine::Vec2 screen) {
    _scale = kPictureScale;
    const int w = static_cast<int>(std::lround(screen.x * _scale));
    const int h = static_cast<int>(std::lround(screen.y * _scale));
    _target.Resize(w, h);
    // One list holds both alphas of a text. The text's own is stored as it is, the shadow's as -1
    // - alpha, so the sign tells them apart: a shadow alpha of 0.5 becomes -1.5, and 0 becomes -1,
    // still negative.
    std::vector<std::pair<engine::Text*, float>> hidden;
    for (engine::Canvas* canvas : engine::Canvas::Active(scene))
        for (engine::RectTransform* rt : canvas->drawOrder())
            if (auto* text = rt->gameObject()->GetComponent<engine::Text>()) {
                hidden.emplace_back(text, text->color.a);
                text->color.a = 0;
                hidden.emplace_back(text, -1 - text->shadowColor.a);
                text->shadowColor.a = 0;
            }
    _renderer.Render(scene, w, h, _target.framebuffer());
    _pixels = _target.ReadPixels();
    // Drawing laid the canvases out for the small picture: back to the screen's.
    for (engine::Canvas* canvas : engine::Canvas::Active(scene)) canvas->Layout(screen);
    for (auto [text, alpha] : hidden) {
        if (alpha >= 0)
            text->color.a = alpha;
        else
            text->shadowColor.a = -1 - alpha;
    }
}

Colour Backdrop::At(engine::Vec2 point) const {
    const int w = _target.width(), h = _target.height();
    const int x = std::clamp(static_cast<int>(point.x * _scale), 0, w - 1);
    // Screen points count up from the bottom while rows count down from the top, so y is flipped:
    // with h 480 and scale 0.25, a point at y 100 reads row 480 - 1 - 25 = 454. The clamp gives
    // points off the screen the nearest edge pixel.
    const int y = std::clamp(h - 1 - static_cast<int>(point.y * _scale), 0, h - 1);
    const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4;
    return {_pixels[i] / 255.0f, _pixels[i + 1] / 255.0f, _pixels[i + 2] / 255.0f};
}

}  // namespace layout
