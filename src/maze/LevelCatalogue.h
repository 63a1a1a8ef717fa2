#pragma once
// The level catalogue: which maze a level's sub-level gets. The family, the
// generator's parameters and the seed are chosen from the level number and
// the cohort, and every seeded draw a build makes before the generator's own
// is made here, in the order every stored level depends on. After
// ChooseLevelParams the shared SeededRandom stands exactly where the
// generator's first draw expects it, so GenerateLevelCommands (called right
// after, with nothing drawing in between) gives the level's command list.
// Maze::GenerateLevel and the maze picture tool both build from it.
#include "maze/graph/MazeGraph.h"

enum class MazeFamily { HandMade, Ring, Boss, Square, Hexa, Triangle };

struct LevelParams {
    MazeFamily family = MazeFamily::HandMade;
    int seed = 0;
    int layers = 0;      // ring and boss
    int angles = 0;      // ring
    int size = 0;        // square, hexagonal, triangular
    int centreSize = 0;  // square
    int minDist = 0;
    bool shouldCleanRedundant = false;
    bool isDeadEndPresent = false;
};

// Seeds SeededRandom for (level, subLevel) and makes every draw the level
// builder makes before calling the generator. Hand-made levels (1, 2, 4, 5,
// 9, and 6 and 7 unless the cohort has cohort::Filled) come back as HandMade
// without a generator call to follow; level 3 is its fixed square maze.
LevelParams ChooseLevelParams(int level, int subLevel);

// Calls the family's generator with the parameters (nothing for HandMade).
MazeGraph::Commands GenerateLevelCommands(MazeGraph& graph, const LevelParams& params);

// The seed of (level, subLevel).
int LevelSeed(int level, int subLevel);
