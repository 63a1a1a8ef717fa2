#pragma once
// The SDL window and its GL context: OpenGL ES 3.0 first, OpenGL 3.3 core
// when ES is refused; 8-8-8 colour; vsync when asked. Present() shows a
// FrameTarget scaled into the window with its aspect kept (bars on the
// sides or above and below).
#include <SDL.h>

#include <string>

#include "engine/input/SdlInput.h"

namespace engine {

class FrameTarget;

struct WindowOptions {
    std::string title = "Maze";
    int width = 540, height = 960;
    bool fullscreen = false;
    bool hidden = false;  // offscreen rendering (screenshots)
    bool vsync = true;
    // Mouse presses arrive as touches too (the device path on a desktop).
    bool mouseAsTouch = false;
};

class Window {
public:
    Window() = default;
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;
    ~Window();

    // On failure returns false with one line naming what failed.
    bool Open(const WindowOptions& options, std::string& error);
    void Present(const FrameTarget& frame);
    // Where the frame sits in the window, for mapping pointer positions.
    Letterbox LetterboxFor(int frameWidth, int frameHeight) const;
    bool desktopGl() const { return _desktopGl; }
    const std::string& glVersion() const { return _glVersion; }
    SDL_Window* sdl() const { return _window; }

private:
    bool CreateContext(std::string& error);

    SDL_Window* _window = nullptr;
    SDL_GLContext _context = nullptr;
    bool _desktopGl = false;
    bool _sdlStarted = false;
    std::string _glVersion;
};

}  // namespace engine
