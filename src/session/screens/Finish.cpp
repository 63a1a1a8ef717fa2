// The finish menu after a level played through.
#include "session/screens/FinishedLevel.h"

// Has the balls poured on each call of enter until the game state is finish; the pictures then
// differ in second, level and flags, such as adverts being ready.
const ShownScreen finishScreen{
    .name = "finish",
    .where = ShownScreen::Where::level,
    .enter = [](ScreenReach& r) { return LevelFinished(r); },
    .pictures = {{"finish-menu", 4.5f, "finish:1", "--ads ready"},
                 {"finish-offer", 4.5f, "finish:2", "--ads ready"},
                 {"finish-balls", 5.0f, "finish:5", "--ads ready"},
                 {"finish-celebration-paper", 3.9f, "finish:1", ""},
                 {"finish-confetti", 4.0f, "finish:1", "--cohort FinishFX"}},
};
