#pragma once
// Counts balls that passed through a wall: a ball whose centre crossed a
// ring away from that ring's gap while between the keeper plates, or
// crossed a plate's inner face within the plate (not round its edge).
// Fed with each ball's position in the maze's own coordinates every step.
#include <algorithm>
#include <cmath>
#include <vector>

#include "testbed/MazeLayout.h"

namespace mazetest {

class LeakCounter {
public:
    LeakCounter(const MazeLayout& maze, float ballRadius, int balls)
        : _rings(maze.rings),
          _halfDepth(maze.depth / 2),
          _keeperHalf(maze.keeperSize / 2),
          _slack(ballRadius + maze.wallThickness / 2),
          _balls(balls) {}

    // Returns the leaks found by this observation.
    int Observe(int ball, const engine::Vec3& p) {
        Track& t = _balls[ball];
        const float angle = WrapDegrees(glm::degrees(std::atan2(p.x, p.y)));
        const int annulus = Annulus(std::hypot(p.x, p.y));
        // Behind the plates (round their edge) a ball is out of the maze.
        const bool between = std::abs(p.z) <= _halfDepth && std::abs(t.position.z) <= _halfDepth;
        int crossed = 0;
        if (t.annulus >= 0 && between)
            for (int j = std::min(annulus, t.annulus); j < std::max(annulus, t.annulus); ++j)
                crossed += !InGap(_rings[j], angle) && !InGap(_rings[j], t.angle);
        ringLeaks += crossed;
        // Through a plate, not round its edge: the face crossed between two
        // points that both lie within the plate.
        const bool within = Within(p) && Within(t.position);
        const bool throughKeeper = !t.keeperLeak && t.annulus >= 0 && within &&
                                   std::abs(t.position.z) <= _halfDepth &&
                                   std::abs(p.z) > _halfDepth;
        t.keeperLeak = t.keeperLeak || throughKeeper;
        t.position = p;
        keeperLeaks += throughKeeper;
        t.annulus = annulus;
        t.angle = angle;
        return crossed + throughKeeper;
    }

    int leaks() const { return ringLeaks + keeperLeaks; }
    // Annulus 0 is the centre; annulus k lies between ring k-1 and ring k.
    int Annulus(float radius) const {
        return static_cast<int>(std::count_if(_rings.begin(), _rings.end(),
                                              [&](const Ring& r) { return r.radius < radius; }));
    }

    int ringLeaks = 0;
    int keeperLeaks = 0;

private:
    struct Track {
        int annulus = -1;
        float angle = 0;
        bool keeperLeak = false;
        engine::Vec3 position{0};
    };

    bool Within(const engine::Vec3& p) const {
        return std::abs(p.x) < _keeperHalf && std::abs(p.y) < _keeperHalf;
    }

    bool InGap(const Ring& ring, float angle) const {
        const float off = std::abs(WrapDegrees(angle - ring.gapCentre + 180) - 180);
        return ring.gapWidth > 0 && off <= ring.gapWidth / 2 + glm::degrees(_slack / ring.radius);
    }

    std::vector<Ring> _rings;
    float _halfDepth, _keeperHalf, _slack;
    std::vector<Track> _balls;
};

}  // namespace mazetest
