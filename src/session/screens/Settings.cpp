// The developer settings panel.
#include "session/screens/ShownScreen.h"
#include "ui/UIMgr.h"

// Opened straight through the UI manager, with no button pressed, so one call is enough.
const ShownScreen settingsScreen{
    .name = "settings",
    .enter =
        [](ScreenReach& r) {
            r.ui.ShowSettings();
            return true;
        },
    .pictures = {{"panel-settings", 1.0f, "settings", ""}},
};
