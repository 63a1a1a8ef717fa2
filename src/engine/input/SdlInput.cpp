/*
 * Translates SDL events into calls on Input, turning window positions into framebuffer pixels
 * through the letterbox on the way. FeedSdlEvent returns true for events it handles and false for
 * those it leaves alone, such as unmapped keys.
 */
#include "engine/input/SdlInput.h"

#include <optional>

#include "engine/input/Input.h"

namespace engine {

Vec2 Letterbox::ToFramebuffer(Vec2 w) const {
    // A picture of no width or height (a minimised or 0x0 window) maps every
    // point to its corner rather than to infinities.
    const Vec2 rel{size.x > 0 ? (w.x - origin.x) / size.x : 0.0f,
                   size.y > 0 ? (w.y - origin.y) / size.y : 1.0f};
    // Flips y, since window points count down from the top. For a picture of 800 x 600 at (0, 100)
    // and a framebuffer of 1600 x 1200, the point (200, 250) becomes (400, 900). The 1 used for a
    // missing height ends up as 0 here.
    return {rel.x * framebufferSize.x, (1.0f - rel.y) * framebufferSize.y};
}

static std::optional<Key> MapKey(SDL_Keycode k) {
    switch (k) {
        case SDLK_LEFT:
            return Key::Left;
        case SDLK_RIGHT:
            return Key::Right;
        case SDLK_UP:
            return Key::Up;
        case SDLK_DOWN:
            return Key::Down;
        case SDLK_ESCAPE:
            return Key::Escape;
        case SDLK_BACKSPACE:
            return Key::Backspace;
        case SDLK_DELETE:
            return Key::Delete;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return Key::Return;
        case SDLK_HOME:
            return Key::Home;
        case SDLK_END:
            return Key::End;
        default:
            return std::nullopt;
    }
}

static Vec2 FingerPoint(const SDL_TouchFingerEvent& f, const Letterbox& box) {
    // SDL gives touches as shares of the window, 0 to 1, so they are scaled to window units first.
    return box.ToFramebuffer(Vec2(f.x, f.y) * box.windowSize);
}

static int MouseIndex(Uint8 sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        default:
            // Input::MouseButton ignores an index out of range, so other buttons only move the
            // pointer.
            return -1;
    }
}

bool FeedSdlEvent(const SDL_Event& e, const Letterbox& box) {
    switch (e.type) {
        case SDL_QUIT:
            Input::RequestQuit();
            return true;
        case SDL_FINGERDOWN:
            Input::FingerDown(e.tfinger.fingerId, FingerPoint(e.tfinger, box));
            return true;
        case SDL_FINGERMOTION:
            Input::FingerMove(e.tfinger.fingerId, FingerPoint(e.tfinger, box));
            return true;
        case SDL_FINGERUP:
            Input::FingerUp(e.tfinger.fingerId, FingerPoint(e.tfinger, box));
            return true;
        case SDL_MOUSEMOTION:
            // SDL can also report touches as mouse events under this id; taking them would count a
            // finger twice.
            if (e.motion.which == SDL_TOUCH_MOUSEID) return false;
            Input::MouseMove(box.ToFramebuffer(Vec2(e.motion.x, e.motion.y)));
            return true;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID) return false;
            // The button event carries its own position, set first so that a click lands where it
            // was made.
            Input::MouseMove(box.ToFramebuffer(Vec2(e.button.x, e.button.y)));
            Input::MouseButton(MouseIndex(e.button.button), e.type == SDL_MOUSEBUTTONDOWN);
            return true;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            if (auto k = MapKey(e.key.keysym.sym)) {
                Input::KeyEvent(*k, e.type == SDL_KEYDOWN, e.key.repeat != 0);
                // Escape is recorded as a key and also asks to quit; its release does not.
                if (*k == Key::Escape && e.type == SDL_KEYDOWN) Input::RequestQuit();
                return true;
            }
            return false;
        case SDL_TEXTINPUT:
            Input::TextTyped(e.text.text);
            return true;
        default:
            return false;
    }
}

}  // namespace engine
