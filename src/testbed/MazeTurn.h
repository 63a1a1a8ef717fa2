#pragma once
// How the test mazes are turned: the maze runtime's easing toward a target
// at up to 500 degrees per second, the target either swinging +-180 degrees
// every 3 s (a stress) or chosen by a small solver that leads the balls
// along the corridor toward the next gap (to judge drain times).
#include <cmath>
#include <vector>

#include "testbed/LeakCounter.h"

namespace mazetest {

enum class TurnMode { SquareWave, Still, Solver };

inline float EaseTurn(float current, float target, float maxStep) {
    if (std::abs(target - current) <= maxStep) return target;
    return current + (target > current ? maxStep : -maxStep);
}

inline float SquareWaveTarget(float time) {
    return static_cast<int>(time / 3) % 2 == 0 ? 180.0f : -180.0f;
}

// The turn that brings maze angle `deg` to the bottom, nearest to current.
// A maze point at angle g shows at g - turn on screen; the bottom is 180.
inline float TurnBringingDown(float deg, float current) {
    const float wanted = deg - 180;
    return current + WrapDegrees(wanted - current + 180) - 180;
}

// Leads the outermost sizeable group of balls (positions in maze
// coordinates): the point 60 degrees ahead of them along their corridor, or
// the exit gap if nearer, goes to the bottom.
inline float SolverTarget(const MazeLayout& maze, const LeakCounter& counter,
                          const std::vector<engine::Vec3>& balls, float current) {
    if (balls.empty()) return current;
    std::vector<int> perAnnulus(maze.rings.size() + 1, 0);
    for (const auto& p : balls) ++perAnnulus[counter.Annulus(std::hypot(p.x, p.y))];
    // The outermost group of a tenth of the balls: moving it on makes room
    // behind it and its springs pull the rest along.
    size_t annulus = maze.rings.size();
    while (annulus > 0 && (annulus == maze.rings.size() ||
                           perAnnulus[annulus] * 10 < static_cast<int>(balls.size())))
        --annulus;
    const float exit = maze.rings[annulus].gapCentre;
    if (annulus == 0) return TurnBringingDown(exit, current);
    float sx = 0, sy = 0;
    for (const auto& p : balls)
        if (counter.Annulus(std::hypot(p.x, p.y)) == static_cast<int>(annulus)) {
            sx += p.x;
            sy += p.y;
        }
    const float at = WrapDegrees(glm::degrees(std::atan2(sx, sy)));
    float ahead = WrapDegrees(exit - at);
    if (ahead > 300) ahead = 0;
    return TurnBringingDown(at + std::min(ahead, 60.0f), current);
}

}  // namespace mazetest
