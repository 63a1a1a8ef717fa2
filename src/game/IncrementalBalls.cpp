/*
 * Turns stored upgrades into a ball count: three upgrades give 130.
 */
#include "game/IncrementalBalls.h"

#include "storage/StoredValues.h"

int IncrementalBallsCnt() { return 10 * storage::StoredBallsUpgrades() + 100; }
