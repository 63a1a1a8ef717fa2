// The alternative finish menu (the income and its doubling offer), which no
// flow of the game opens: it is shown over a finished level.
#include "game/LevelMgr.h"
#include "session/GameSession.h"
#include "session/screens/FinishedLevel.h"
#include "ui/UIMgr.h"

const ShownScreen altfinishScreen{
    .name = "altfinish",
    .where = ShownScreen::Where::level,
    .prepare = [] { MakeAdvertsReady(); },
    .enter =
        [](ScreenReach& r) {
            if (!LevelFinished(r)) return false;
            LevelMgr* lm = r.session.levelMgr();
            r.ui.ShowAltFinishMenu(lm->GetLevelScore(), [lm] { lm->DoubleLevelScore(); });
            return true;
        },
    .pictures = {{"finish-alternative", 4.5f, "altfinish:3", ""}},
};
