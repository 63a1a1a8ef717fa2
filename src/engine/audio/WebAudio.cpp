#include "engine/audio/WebAudio.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// SDL keeps its context in Module.SDL2.audioContext. Listeners are added
// once; the first touch, click or key starts it (while the page is shown).
// The bodies are JavaScript.
// clang-format off
EM_JS(void, maze_watch_audio_context, (), {
    if (Module.mazeAudioWatched) return;
    Module.mazeAudioWatched = true;
    const context = () => Module.SDL2 && Module.SDL2.audioContext;
    let unlocked = false;
    // Some browsers let a page play before any gesture; this game waits for the touch everywhere.
    if (context() && context().state === "running") context().suspend();
    const unlock = () => {
        unlocked = true;
        const c = context();
        if (c && c.state !== "running" && document.visibilityState !== "hidden") c.resume();
    };
    for (const type of ["touchstart", "touchend", "pointerdown", "mousedown", "keydown"])
        window.addEventListener(type, unlock, {capture: true, passive: true});
    document.addEventListener("visibilitychange", () => {
        const c = context();
        if (!c) return;
        if (document.visibilityState === "hidden") c.suspend();
        else if (unlocked) c.resume();
    });
});

EM_JS(void, maze_vibrate, (int ms), {
    if (navigator.vibrate) navigator.vibrate(ms);
});
// clang-format on

namespace engine::web {
void WatchAudioContext() { maze_watch_audio_context(); }
void Vibrate(int milliseconds) { maze_vibrate(milliseconds); }
}  // namespace engine::web

#else

namespace engine::web {
void WatchAudioContext() {}
void Vibrate(int) {}
}  // namespace engine::web

#endif
