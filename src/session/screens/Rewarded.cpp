// A rewarded advert, from the finish menu's offer of more balls.
#include "assembly/BuiltParts.h"
#include "session/screens/FinishedLevel.h"
#include "ui/PlusLiveButton.h"

// Plays the level to its finish with adverts made ready, then presses the first offer of balls on
// show to start the advert.
const ShownScreen rewardedScreen{
    .name = "rewarded",
    .where = ShownScreen::Where::level,
    .prepare = [] { MakeAdvertsReady(); },
    .enter =
        [](ScreenReach& r) {
            if (!LevelFinished(r)) return false;
            // The doubling offer is tried before the adding one; with neither active, false brings
            // another try next frame.
            for (PlusLiveButton* offer :
                 {BuiltDoubleBallsButton(r.game), BuiltAddBallsButton(r.game)})
                if (offer && offer->gameObject()->activeInHierarchy() && !r.acted) {
                    ScreenReach::Press(offer->gameObject());
                    r.acted = true;
                    return true;
                }
            return false;
        },
    .pictures = {{"rewarded-advert", 5.5f, "rewarded:5", ""}},
};
