#pragma once
// Polar placement in a maze's plane: angles in degrees, clockwise from +y
// as the player sees it, so the point at radius r and angle a is
// (r sin a, r cos a, 0).
#include <cmath>

#include "engine/scene/Math.h"

namespace maze_geometry {

inline constexpr float kDegToRad = 3.14159265f / 180.0f;

inline engine::Vec3 Polar(float radius, float angleDeg) {
    const float a = angleDeg * kDegToRad;
    return {radius * std::sin(a), radius * std::cos(a), 0};
}

}  // namespace maze_geometry
