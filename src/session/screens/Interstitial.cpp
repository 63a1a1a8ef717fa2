// The interstitial advert that the finish menu's continue button shows.
#include "game/GameMgr.h"
#include "session/screens/FinishedLevel.h"

// Plays the level to its finish, then presses continue, which brings up the advert.
const ShownScreen interstitialScreen{
    .name = "interstitial",
    .where = ShownScreen::Where::level,
    .enter =
        [](ScreenReach& r) {
            if (!LevelFinished(r)) return false;
            // Until the button exists and is active, false has enter called again next frame.
            if (!r.game.continueButton || !r.game.continueButton->activeInHierarchy()) return false;
            ScreenReach::Press(r.game.continueButton);
            return true;
        },
    .pictures = {{"interstitial-advert", 5.0f, "interstitial:1", ""}},
};
