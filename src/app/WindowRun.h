#pragma once
// The run modes that draw: a window on the desktop, and an offscreen
// screenshot. Both return the process's exit status.
#include "session/Options.h"

class ReplayPlayer;

// With a replay, it is played instead of the player's input.
int RunWindow(const Options& options, ReplayPlayer* replay = nullptr);
// Renders offscreen (SDL's offscreen video driver unless one is set),
// steps the game to --at seconds with a fixed frame time (a replay's own
// frames with one), writes the PNG.
int RunScreenshot(const Options& options, ReplayPlayer* replay = nullptr);
// Writes RGBA8 pixels (top row first) as a PNG; false when it cannot.
bool WritePng(const std::string& path, int width, int height,
              const std::vector<unsigned char>& rgba);
