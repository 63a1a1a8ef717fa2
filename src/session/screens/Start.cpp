// The start menu, as after the map's Play.
#include "session/screens/ShownScreen.h"

const ShownScreen startScreen{
    .name = "start",
    .pictures = {{"start-menu", 1.0f, "start", ""},
                 {"start-helper-v2", 1.6f, "start", "--cohort HelperV2"}},
};
