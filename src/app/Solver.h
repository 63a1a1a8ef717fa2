#pragma once
// The autoplay solver: a test tool and demo that turns the maze as a finger
// would. It looks at what a player sees (the walls of the current maze and
// where the balls are), finds for every ball the way out through the
// corridor, and asks for the turn that makes gravity pull the balls along
// it. It only produces turning deltas.
#include <vector>

#include "engine/scene/Math.h"

class Maze;

class Solver {
public:
    // Which balls lead the turn: 0 the one nearest the exit, 1 the farthest.
    float rank = 0.8f;
    // A new maze is in play: map its walls.
    void Reset(const Maze& maze);
    // The turning delta for this frame (0 when nothing needs to change).
    float NextDelta(const Maze& maze, float dt);

    // Distance in cells from the outside, -1 for walls (tests, pictures).
    int DistanceAt(engine::Vec2 local) const;
    bool ready() const { return !_dist.empty(); }

private:
    void Rasterise(const Maze& maze);
    void FloodFromOutside();
    engine::Vec2 WayOut(engine::Vec2 local) const;
    int Cell(engine::Vec2 local) const;

    float _cell = 0.25f;
    float _half = 0;  // the grid spans [-_half, _half] in x and y
    int _n = 0;
    float _outer = 0;
    std::vector<unsigned char> _wall;
    std::vector<int> _dist;
    const Maze* _maze = nullptr;
    int _lastOut = 0;
    float _stall = 0;
    float _time = 0;
};
