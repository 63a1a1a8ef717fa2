// The glide from the first maze of a level to the second.
#include "game/GameMgr.h"
#include "session/screens/ShownScreen.h"

const ShownScreen transitionScreen{
    .name = "transition",
    .where = ShownScreen::Where::level,
    .enter =
        [](ScreenReach& r) {
            if (r.game.isInTransition()) return true;
            r.PourBalls();
            return false;
        },
    .pictures = {{"level-transition", 1.0f, "transition", ""}},
};
