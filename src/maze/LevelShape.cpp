#include "maze/LevelShape.h"

LevelShape LevelShape::Of(int level) {
    LevelShape shape;
    // The boss maze is twice as wide: fewer, farther apart, seen from farther back.
    if (IsBoss(level)) {
        shape.isBoss = true;
        shape.subLevelsCnt = 2;
        shape.subLevelsOffset = 70;
        shape.keeperOffset = 15;
        shape.cameraOffset = {0, 0, -60};
    }
    shape.isPerfEnabled = level > 20;
    return shape;
}
