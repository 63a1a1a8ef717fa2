/*
 * Open has to succeed before anything else, since it creates the context that the multisampled
 * target and the renderer work in. Draw renders into that target and keeps its pixels, which At
 * then indexes. ShowAndReadWindow takes the same target through the window's framebuffer instead,
 * so a test can compare the two routes byte for byte.
 */
#include "OffscreenGl.h"

#include <algorithm>
#include <cstdlib>

#include "engine/platform/Screen.h"
#include "engine/ui/Font.h"

std::string OffscreenGl::Open(int width, int height) {
    // Set before the window opens, because SDL reads the variable when its video starts.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    engine::WindowOptions o;
    o.width = width;
    o.height = height;
    o.hidden = true;
    o.vsync = false;
    std::string error;
    if (!_window.Open(o, error)) {
        // Only a window failure sets this flag; later failures return just their text.
        _noContext = true;
        return error;
    }
    // Multisampled, as the game draws.
    if (!_target.Create(width, height, 4, _window.colorFormat())) return "no framebuffer";
    if (!_renderer.Init(error)) return error;
    if (!engine::Font::Default()) {
        auto font = engine::Font::LoadDefault(error);
        if (!font) return error;
        engine::Font::SetDefault(std::move(font));
    }
    engine::Screen::SetSize(width, height);
    return "";
}

void OffscreenGl::Draw(engine::Scene& scene) {
    _renderer.Render(scene, _target.width(), _target.height(), _target.framebuffer());
    _pixels = _target.ReadPixels();
}

std::vector<std::uint8_t> OffscreenGl::ShowAndReadWindow() {
    const int w = _target.width(), h = _target.height();
    _target.ResolveTo(0, w, h);
    std::vector<std::uint8_t> px(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    // OpenGL returns the bottom row first, so row y moves to h - 1 - y.
    std::vector<std::uint8_t> flipped(px.size());
    const size_t row = static_cast<size_t>(w) * 4;
    for (int y = 0; y < h; ++y)
        std::copy_n(px.begin() + static_cast<long>(y * row), row,
                    flipped.begin() + static_cast<long>((h - 1 - y) * row));
    return flipped;
}

// Coordinates aren't checked, and a Draw must have filled the pixels.
Pixel OffscreenGl::At(int x, int y) const {
    const size_t i =
        (static_cast<size_t>(y) * static_cast<size_t>(_target.width()) + static_cast<size_t>(x)) *
        4;
    return {_pixels[i], _pixels[i + 1], _pixels[i + 2]};
}

// For example, (255, 0, 0) against (250, 3, 0) gives 5, not the sum 8.
int ColourDistance(Pixel a, Pixel b) {
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}
