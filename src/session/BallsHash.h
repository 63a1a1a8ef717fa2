#pragma once
// A replay's checkpoint: FNV-1a over the bits of every ball's place, the
// score, the level, the sub-level and the game state. Two runs that agree on
// it agree on what the player sees.
#include <cstdint>

class GameSession;

std::uint64_t BallsHash(const GameSession& session);
