#pragma once
// The game's current screen, for the parts below the game flow that only
// look at it (the clouds hide on the map).
#include "common/GameState.h"

class GameStateView {
public:
    virtual ~GameStateView() = default;
    virtual GameState GetGameState() const = 0;
};
