#pragma once
// Counts balls that pass through a wall of the maze in play, from where each
// ball is seen every frame (in the maze's own coordinates). The way out
// along the corridor changes no faster than a ball moves while it stays in
// the corridor; a ball whose way out jumps by more than it moved went
// through a wall. A ball that crosses a keeper plate's inner face within the
// plate's square went through that plate. Filled cells are walls, and so
// are guide pieces from the moment they turn solid.
#include <unordered_map>

#include "autoplay/CorridorMap.h"
#include "engine/scene/Math.h"

class Ball;
class Maze;

class LeakWatch {
public:
    void Reset(const Maze& maze);
    // Looks at every ball still in play; call once a frame.
    void Observe(const Maze& maze);
    // One ball seen at `local` (tests feed positions directly).
    void Observe(const void* ball, engine::Vec3 local);
    int leaks() const { return _leaks; }
    const CorridorMap& map() const { return _map; }
    // Square plates at +-keeperZ, keeperHalf wide either side of the
    // centre; 0 leaves the plates unwatched.
    float keeperZ = 0, keeperHalf = 0;

private:
    struct Track {
        engine::Vec3 p;      // last seen
        float d;             // way out where last seen in the corridor (-1: not there)
        float miss;          // how far that point lies from the cell d was read at
        engine::Vec3 at{0};  // that point
        bool leaked = false;
        bool shut = false;  // last seen in a pocket shut off from the exit
    };
    CorridorMap _map;
    std::unordered_map<const void*, Track> _tracks;
    int _leaks = 0;
};
