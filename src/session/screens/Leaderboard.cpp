// The leaderboard service's own overlay.
#include "engine/platform/LeaderboardService.h"
#include "session/screens/ShownScreen.h"

// Asks the platform service for its overlay and reports the screen as up at once, without waiting
// for it.
const ShownScreen leaderboardScreen{
    .name = "leaderboard",
    .enter =
        [](ScreenReach&) {
            engine::LeaderboardService::OpenLeaderboard();
            return true;
        },
    .pictures = {{"panel-leaderboard", 1.0f, "leaderboard", ""}},
};
