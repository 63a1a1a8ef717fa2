#pragma once
// The game's run modes. One frame is a function (App::Frame) so that a
// desktop loop or a browser's animation callback can drive it.
#include "session/Options.h"

// Runs the mode the options ask for; returns the process exit status.
int RunApp(const Options& options);
