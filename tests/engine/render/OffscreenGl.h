#pragma once
// A hidden window on SDL's offscreen driver with the renderer and the
// default font, for tests that draw and read pixels back.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/FrameTarget.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "engine/scene/Scene.h"

struct Pixel {
    int r, g, b;
};

class OffscreenGl {
public:
    // Empty string when ready, else what failed. noContext tells a machine
    // without EGL (the tests skip) from a renderer that fails (they fail).
    std::string Open(int width, int height);
    bool noContext() const { return _noContext; }
    // Draws the scene and reads the picture (top row first).
    void Draw(engine::Scene& scene);
    // Resolves the last drawn frame into the window's back buffer, as a
    // windowed frame is shown, and reads that back (top row first).
    std::vector<std::uint8_t> ShowAndReadWindow();
    const std::vector<std::uint8_t>& pixels() const { return _pixels; }
    // x from the left, y from the top, as in the picture file.
    Pixel At(int x, int y) const;
    engine::Renderer& renderer() { return _renderer; }
    int width() const { return _target.width(); }
    int height() const { return _target.height(); }

private:
    engine::Window _window;
    engine::FrameTarget _target;
    engine::Renderer _renderer;
    std::vector<std::uint8_t> _pixels;
    bool _noContext = false;
};

// Distance between two colours, largest channel difference.
int ColourDistance(Pixel a, Pixel b);
