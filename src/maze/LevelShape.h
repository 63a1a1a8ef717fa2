#pragma once
// The shape of a level's column of mazes: how many sub-levels, how far apart,
// how far the keeper is lowered and the camera drawn back, and whether the
// mazes run reduced. The game, the one-maze run, tests and benchmarks all
// build their mazes from this one rule.
#include "engine/scene/Math.h"

struct LevelShape {
    bool isBoss = false;
    int subLevelsCnt = 3;
    // Vertical distance between consecutive mazes.
    float subLevelsOffset = 36;
    float keeperOffset = 0;
    engine::Vec3 cameraOffset{0};
    // Half the balls, each worth double, keeper plates closer.
    bool isPerfEnabled = false;

    // Every tenth level is a boss level.
    static bool IsBoss(int level) { return level % 10 == 0; }
    static LevelShape Of(int level);
};
