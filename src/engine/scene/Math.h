#pragma once
// Vector types and the rotation convention shared by the engine and the game.
//
// Coordinates: x right, y up, z away from the camera. Rotations use the usual
// right-hand formulas on these axes; Euler angles are degrees and apply z
// first, then x, then y (q = qy * qx * qz), so (x, 0, z) means "turn about z,
// then tilt about x".
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Quat = glm::quat;
using Mat4 = glm::mat4;

struct Rgba {
    float r = 1, g = 1, b = 1, a = 1;
    bool operator==(const Rgba&) const = default;
};

Quat QuatFromEuler(const Vec3& degrees);
// Inverse of QuatFromEuler; angles in [0, 360).
Vec3 EulerFromQuat(const Quat& q);
// h, s, v in 0..1; h wraps.
Rgba HSVToRGB(float h, float s, float v);

}  // namespace engine
