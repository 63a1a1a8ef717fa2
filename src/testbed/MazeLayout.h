#pragma once
// Test mazes with the sizes of the game's ring mazes: ring walls of 0.8 x 5
// box pieces about 4 degrees long, one 30 degree gap per ring, radial blocks
// that close each annulus into one corridor from its inner gap to its outer.
#include <cmath>
#include <vector>

#include "engine/scene/Math.h"

namespace mazetest {

struct WallPiece {
    engine::Vec3 position;
    float angle;  // turn about z, degrees
    engine::Vec3 size;
};

// Angles in degrees, clockwise from +y, as the maze's own coordinates.
struct Ring {
    float radius;
    float gapCentre;
    float gapWidth;
};

struct MazeLayout {
    std::vector<WallPiece> pieces;
    std::vector<Ring> rings;  // inner to outer
    float keeperSize = 50;
    float secureExit = 25;
    float wallThickness = 0.8f;
    float depth = 5;
};

using engine::WrapDegrees;

inline engine::Vec3 Polar(float radius, float deg) {
    const float a = glm::radians(deg);
    return {radius * std::sin(a), radius * std::cos(a), 0};
}

inline void AddArc(MazeLayout& m, const Ring& ring) {
    const float span = 360 - ring.gapWidth;
    const int n = static_cast<int>(std::ceil(span / 4));
    const float step = span / n;
    const float start = ring.gapCentre + ring.gapWidth / 2;
    const float outer = ring.radius + m.wallThickness / 2;
    const float length = 2 * outer * std::tan(glm::radians(step / 2)) + 0.05f;
    for (int i = 0; i < n; ++i) {
        const float a = start + (i + 0.5f) * step;
        m.pieces.push_back({Polar(ring.radius, a), -a, {length, m.wallThickness, m.depth}});
    }
}

inline void AddBlock(MazeLayout& m, float inner, float outer, float deg) {
    m.pieces.push_back(
        {Polar((inner + outer) / 2, deg), -deg, {m.wallThickness, outer - inner, m.depth}});
}

// closedGaps keeps every ball inside (steady benchmark scene).
inline MazeLayout BuildRings(const std::vector<float>& radii, float keeperSize, float secureExit,
                             bool closedGaps) {
    MazeLayout m;
    m.keeperSize = keeperSize;
    m.secureExit = secureExit;
    for (size_t k = 0; k < radii.size(); ++k)
        m.rings.push_back({radii[k], WrapDegrees(40 + 137.5f * k), closedGaps ? 0.0f : 30.0f});
    for (const Ring& ring : m.rings) AddArc(m, ring);
    for (size_t k = 0; k + 1 < m.rings.size(); ++k) {
        const float a = m.rings[k].gapCentre, b = m.rings[k + 1].gapCentre;
        const float d = WrapDegrees(b - a);
        if (d < 60 || d > 300) continue;
        AddBlock(m, m.rings[k].radius, m.rings[k + 1].radius, WrapDegrees(a - 22));
        AddBlock(m, m.rings[k].radius, m.rings[k + 1].radius, WrapDegrees(b + 22));
    }
    return m;
}

// Rings at radii 5 to 17: about 500 pieces.
inline MazeLayout RingMaze(bool closedGaps = false) {
    return BuildRings({5, 7.4f, 9.8f, 12.2f, 14.6f, 17}, 50, 25, closedGaps);
}

// Ten ring walls from radius 5 to 32 (nine rings of cells): about 900 pieces.
inline MazeLayout BossMaze(bool closedGaps = false) {
    std::vector<float> radii;
    for (int k = 0; k < 10; ++k) radii.push_back(5 + 3.0f * k);
    return BuildRings(radii, 70, 48, closedGaps);
}

}  // namespace mazetest
