#pragma once
// Runs without a window: a number of frames, the autoplay of a range of
// levels through the real game flow, or one maze played by the solver.
#include "session/Options.h"

int RunHeadlessGame(const Options& options);
int RunOneMaze(const Options& options);
