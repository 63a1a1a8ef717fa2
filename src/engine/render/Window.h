#pragma once
// The SDL window and its GL context: OpenGL ES 3.0 first, OpenGL 3.3 core
// when ES is refused; 8-8-8 colour; vsync when asked. The game draws at the
// window's drawable size (device pixels), so Present() resolves the frame
// straight into the back buffer: no scaling, no bars.
#include <SDL.h>

#include <string>

#include "engine/input/SdlInput.h"
#include "engine/render/Gl.h"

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
    void Present(FrameTarget& frame);
    // Size of the back buffer in pixels (larger than the window's size in
    // points on a high-density screen).
    void DrawableSize(int& width, int& height) const;
    // The colour format a frame needs to resolve into the back buffer.
    GLenum colorFormat() const { return _colorFormat; }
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
    GLenum _colorFormat = GL_RGBA8;
    std::string _glVersion;
};

}  // namespace engine
