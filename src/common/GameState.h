#pragma once
// Which screen the game is on; stored as a 32-bit integer.
#include <cstdint>

enum class GameState : std::int32_t {
    home = 0,    // a level is prepared behind the start menu; no drag yet
    game = 1,    // the player is turning the maze
    finish = 2,  // the level is over; the finish menu is up
    map = 3,     // the level map is up; the prepared level is paused behind it
};
