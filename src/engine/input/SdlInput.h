#pragma once
// Feeds SDL's events into Input, mapping window coordinates into the
// framebuffer's pixels (origin bottom-left) through the letterbox the window
// shows the framebuffer in.
#include <SDL.h>

#include "engine/scene/Math.h"

namespace engine {

struct Letterbox {
    Vec2 windowSize{1};  // window size in the units of mouse events
    Vec2 origin{0};      // top-left of the picture inside the window
    Vec2 size{1};        // size of the picture inside the window
    Vec2 framebufferSize{1};

    // Window point (y down) to framebuffer pixels (y up).
    Vec2 ToFramebuffer(Vec2 windowPoint) const;
};

// Handles one event; returns false for events it does not use.
bool FeedSdlEvent(const SDL_Event& e, const Letterbox& box);

}  // namespace engine
