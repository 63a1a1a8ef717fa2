#pragma once
// The autoplay solver: a test tool and demo that turns the maze as a finger
// would. It looks at what a player sees (the walls of the current maze and
// where the balls are), and five times a second tries a fan of turns and of
// steady spins on a rough model of the last balls (points that fall, slide
// along the walls and stop), keeping the plan that brings them furthest
// along the corridor toward the exit; when the last balls are held up, it
// serves the whole cloud for a while. It only produces turning deltas.
#include <unordered_map>
#include <vector>

#include "autoplay/CorridorMap.h"
#include "engine/scene/Math.h"

class Ball;
class Maze;

class Solver {
public:
    // A new maze is in play: map its walls.
    void Reset(const Maze& maze);
    // The turning delta for this frame (0 when nothing needs to change).
    float NextDelta(const Maze& maze, float dt);

    // Playing from looks alone (a person's way): the walls as seen, the
    // maze's turn when play starts.
    void Reset(const CorridorMap& walls, float turn);
    // Plans on the balls seen (points on the maze's plane, nothing to tell
    // one from another) with the maze at `turn`, `sinceLast` seconds after
    // the look before.
    void PlanOn(const std::vector<engine::Vec2>& balls, float turn, float sinceLast);
    // The turn to lead the maze to, moved on by the plan's spin for dt.
    float Goal(float dt) {
        _goal += _spin * dt;
        return _goal;
    }

    // Way out in grid cells from a point of the maze's plane, -1 for walls
    // (tests, pictures).
    int DistanceAt(engine::Vec2 local) const;
    // Whether a ball's centre cannot be at this point (tests, pictures).
    bool WallAt(engine::Vec2 local) const;
    bool ready() const { return !_map.empty(); }

private:
    void Begin(const Maze* maze, float turn);
    struct Body {
        engine::Vec2 p, v;
        float d;  // way out when seen
    };
    void Observe(const Maze& maze, float dt);
    void Take(std::vector<Body>&& bodies);
    void Decide(float current);
    void Plan(float current, float target);
    void WatchRear(float dt);
    float Progress(float current, float turn, float spin) const;
    float Progress(const std::vector<Body>& balls, float current, float turn, float spin) const;
    float Advance(Body& b, engine::Vec2 gravity, float dt) const;

    CorridorMap _map;
    const Maze* _maze = nullptr;
    std::unordered_map<const Ball*, engine::Vec2> _seen;  // last positions
    std::vector<engine::Vec2> _seenPoints;  // the last look's, when playing from looks
    std::vector<Body> _bodies;              // the balls still inside, farthest from the exit first
    std::vector<Body> _rear;                // the last few
    std::vector<Body> _cloud;               // a sample of all
    float _rearBest = 1e30f;                // the rear's shortest way out so far
    float _stalled = 0;                     // seconds since it last shrank
    bool _servingCloud = false;
    float _goal = 0;  // the turn the maze is led to
    float _spin = 0;  // how fast the goal moves on, degrees a second
    float _sincePlan = 1e9f;
    int _plans = 0;
};
