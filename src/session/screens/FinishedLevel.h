#pragma once
// The screens behind a finished level: its sub-levels are poured out until
// the finish menu is up.
#include "game/GameSystem.h"
#include "session/screens/ShownScreen.h"

inline bool LevelFinished(ScreenReach& r) {
    if (r.system.GetGameState() == GameState::finish) return true;
    r.PourBalls();
    return false;
}
