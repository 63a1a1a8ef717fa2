/*
 * Min and max corners with the helpers that layout, clipping and hit tests need.
 */
#pragma once
// An axis-aligned rectangle in interface units.
#include "engine/scene/Math.h"

namespace engine {

struct Rect {
    Vec2 min{0};
    Vec2 max{0};
    Vec2 size() const { return max - min; }
    Vec2 center() const { return (min + max) * 0.5f; }
    bool Contains(Vec2 p) const {
        return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
    }
    // Rectangles that don't overlap give min above max, which contains no point: 0..2 with 5..8
    // gives 5..2.
    Rect Intersect(const Rect& o) const { return {glm::max(min, o.min), glm::min(max, o.max)}; }
};

}  // namespace engine
