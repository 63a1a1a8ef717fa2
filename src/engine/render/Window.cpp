/*
 * Opens an SDL window, gets a GL context for it and shows finished frames. Open() starts video,
 * creates the window and then calls CreateContext(), which tries ES first and desktop GL second.
 * What that context turns out to be is stored and passed on to the shader and frame target code,
 * so shaders must be built after Open(). Each step leaves its handle in a member, so the
 * destructor can clean up after a failure at any stage.
 */
#include "engine/render/Window.h"

#include "engine/render/FrameTarget.h"
#include "engine/render/Gl.h"
#include "engine/render/ShaderProgram.h"

namespace engine {

// Desktop GL names the default back buffer so (not in the ES headers).
constexpr GLenum kBackLeft = 0x0402;

// Releases in reverse order of creation: the context before its window, the window before the
// video subsystem.
Window::~Window() {
    if (_context) SDL_GL_DeleteContext(_context);
    if (_window) SDL_DestroyWindow(_window);
    if (_sdlStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// These are requests for the next window or context, not settings of an existing one. Sizes are
// minimums, so asking for 0 alpha bits can still yield some; CreateContext() measures what came.
static void AskFor(int profile, int major, int minor) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, profile);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, major);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, minor);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
}

bool Window::Open(const WindowOptions& o, std::string& error) {
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, o.mouseAsTouch ? "1" : "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("no display: SDL video does not start (") + SDL_GetError() + ")";
        return false;
    }
    _sdlStarted = true;
    // Must come before SDL_CreateWindow, which chooses the window's pixel format from these
    // attributes.
    AskFor(SDL_GL_CONTEXT_PROFILE_ES, 3, 0);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (o.hidden) flags |= SDL_WINDOW_HIDDEN;
    _window = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               o.width, o.height, flags);
    if (!_window) {
        error = std::string("no window: ") + SDL_GetError();
        return false;
    }
    SDL_SetWindowMinimumSize(_window, 90, 160);
    if (!CreateContext(error)) return false;
    // The swap interval applies to the current context, so it is set only after one has been
    // created.
    SDL_GL_SetSwapInterval(o.vsync ? 1 : 0);
    return true;
}

bool Window::CreateContext(std::string& error) {
    _context = SDL_GL_CreateContext(_window);
    if (!_context) {
        // The second attempt uses the same window with only the requested context changed.
        AskFor(SDL_GL_CONTEXT_PROFILE_CORE, 3, 3);
        _context = SDL_GL_CreateContext(_window);
        _desktopGl = true;
    }
    if (!_context) {
        error = std::string("no OpenGL ES 3.0 or OpenGL 3.3 context: ") + SDL_GetError();
        return false;
    }
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    // glGetString may return null, which a std::string must not be given.
    _glVersion = version ? version : "?";
    ShaderProgram::SetDesktopGl(_desktopGl);
    GLint major = 0, minor = 0;
    glGetIntegerv(GL_MAJOR_VERSION, &major);
    glGetIntegerv(GL_MINOR_VERSION, &minor);
    // Invalidating framebuffers is core in ES 3.0 and desktop 4.3; a 4.1 context qualifies only
    // through the extension.
    SetCanDiscardAttachments(!_desktopGl || major > 4 || (major == 4 && minor >= 3) ||
                             SDL_GL_ExtensionSupported("GL_ARB_invalidate_subdata"));
    // The back buffer's alpha decides the frame's colour format: a
    // multisampled resolve must not change format under ES.
    GLint alpha = 0;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, _desktopGl ? kBackLeft : GL_BACK,
                                          GL_FRAMEBUFFER_ATTACHMENT_ALPHA_SIZE, &alpha);
    // If the query fails, alpha is taken to be present and the format becomes RGBA8.
    if (glGetError() != GL_NO_ERROR) alpha = 8;
    _colorFormat = alpha > 0 ? GL_RGBA8 : GL_RGB8;
    return true;
}

Letterbox Window::LetterboxFor(int fw, int fh) const {
    int w = 1, h = 1;
    SDL_GetWindowSize(_window, &w, &h);
    Letterbox box;
    box.windowSize = Vec2(w, h);
    box.framebufferSize = Vec2(fw, fh);
    // The smaller ratio fits the whole frame. A 1080x1920 frame in a 600x960 window gets k =
    // min(0.556, 0.5) = 0.5, so a size of 540x960 and an origin of (30, 0). Frame dimensions must
    // not be zero.
    const float k = std::min(static_cast<float>(w) / static_cast<float>(fw),
                             static_cast<float>(h) / static_cast<float>(fh));
    box.size = Vec2(fw, fh) * k;
    box.origin = (box.windowSize - box.size) * 0.5f;
    return box;
}

void Window::DrawableSize(int& width, int& height) const {
    // Starts from 1 so the result is not left uninitialised if SDL writes nothing.
    width = height = 1;
    SDL_GL_GetDrawableSize(_window, &width, &height);
}

void Window::Present(FrameTarget& frame) {
    int dw = 1, dh = 1;
    DrawableSize(dw, dh);
    // Only on the frame of a resize is the back buffer larger than the frame.
    if (dw > frame.width() || dh > frame.height()) {
        // Back buffer contents are undefined after a swap, so the area beyond the frame is blacked
        // out first.
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, dw, dh);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    frame.ResolveTo(0, dw, dh);
    SDL_GL_SwapWindow(_window);
}

}  // namespace engine
