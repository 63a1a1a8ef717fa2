// A level in play, right after the first touch of the maze.
#include "session/screens/ShownScreen.h"

const ShownScreen playScreen{
    .name = "play",
    .where = ShownScreen::Where::level,
    .enter = [](ScreenReach&) { return true; },
    .pictures = {{"level-in-play", 3.5f, "play", "--autoplay"},
                 {"level-popups", 2.1f, "play", "--autoplay"},
                 {"level-boss", 1.3f, "play:10", ""},
                 {"level-skip-offer", 11.5f, "play", ""}},
};
