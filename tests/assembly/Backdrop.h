#pragma once
// What a text is drawn over: the real scene drawn offscreen with every text
// left out, so the layout check can weigh a text's colour against the
// pixels behind it.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/FrameTarget.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "engine/scene/Scene.h"

namespace layout {

struct Colour {
    float r, g, b;
};

// Relative luminance and contrast ratio as the accessibility guidelines
// define them, on 0..1 sRGB channels.
float Luminance(Colour c);
float Contrast(Colour a, Colour b);
Colour Mix(Colour over, float alpha, Colour under);

class Backdrop {
public:
    // Empty when ready; noContext() tells a machine without an offscreen
    // context from a renderer that fails.
    std::string Open();
    bool noContext() const { return _noContext; }
    // Draws the scene without its texts at a reduced picture of the screen.
    void Draw(engine::Scene& scene, engine::Vec2 screen);
    // The pixel under a screen point (pixels from the bottom left).
    Colour At(engine::Vec2 point) const;

private:
    engine::Window _window;
    engine::FrameTarget _target;
    engine::Renderer _renderer;
    std::vector<std::uint8_t> _pixels;
    float _scale = 1;
    bool _noContext = false;
};

}  // namespace layout
