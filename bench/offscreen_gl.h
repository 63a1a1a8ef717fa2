#pragma once
// A hidden window with an offscreen frame of the given size and samples and
// a renderer on it, for the drawing benchmarks (Mesa's software renderer
// where there is no display).
#include <cstdlib>
#include <string>

#include "engine/platform/Screen.h"
#include "engine/render/FrameTarget.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"

struct OffscreenGl {
    engine::Window window;
    engine::FrameTarget target;
    engine::Renderer renderer;
    std::string error;

    OffscreenGl(int w, int h, int samples) {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        engine::WindowOptions o;
        o.width = w;
        o.height = h;
        o.hidden = true;
        o.vsync = false;
        if (!window.Open(o, error)) return;
        if (!target.Create(w, h, samples, window.colorFormat()))
            error = "no framebuffer";
        else if (!renderer.Init(error))
            return;
        engine::Screen::SetSize(w, h);
    }
};
