#pragma once
// Vector types and the rotation convention shared by the engine and the game.
//
// Coordinates: x right, y up, z away from the camera. Rotations use the usual
// right-hand formulas on these axes; Euler angles are degrees and apply z
// first, then x, then y (q = qy * qx * qz), so (x, 0, z) means "turn about z,
// then tilt about x".
#include <cmath>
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

// An angle in degrees brought into [0, 360).
float WrapDegrees(float deg);
// An angle in degrees brought into [-180, 180]: the shorter way round.
float SignedDegrees(float deg);

// Steps from current toward target by at most maxStep, landing on it when
// it is that close.
inline float MoveTowards(float current, float target, float maxStep) {
    if (std::abs(target - current) <= maxStep) return target;
    return current + (target > current ? maxStep : -maxStep);
}
// The same along the straight line between two points.
template <class V>
V MoveTowards(const V& from, const V& to, float maxStep) {
    const V d = to - from;
    const float len = glm::length(d);
    if (len <= maxStep || len == 0) return to;
    return from + d / len * maxStep;
}

}  // namespace engine
