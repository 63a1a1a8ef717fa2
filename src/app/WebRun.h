#pragma once
// The browser's run mode (built only with Emscripten): the window's frame
// becomes the page's animation callback, and a few C functions let the page
// and its test read the game's state and hand it to the solver.
#include "session/Options.h"

// Opens the game on the page's canvas and returns to the browser, which then
// calls one frame per animation frame. Returns non-zero when opening fails.
int RunBrowser(const Options& options);
