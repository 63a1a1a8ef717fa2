// The level map, where the game opens.
#include "session/screens/ShownScreen.h"

// Needs no enter step, as the map is up once the game starts; the pictures differ only in the
// level asked for.
const ShownScreen mapScreen{
    .name = "map",
    .where = ShownScreen::Where::map,
    .pictures = {{"map-level-1", 5.0f, "map:1", ""},
                 {"map-level-10", 5.0f, "map:10", ""},
                 {"map-level-50", 5.0f, "map:50", ""},
                 {"map-level-101", 5.0f, "map:101", ""},
                 {"map-level-1000", 5.0f, "map:1000", ""}},
};
