/*
 * Converts between Euler angles and quaternions, wraps angles in degrees and turns HSV into RGB.
 */
#include "engine/scene/Math.h"

#include <cmath>

namespace engine {

Quat QuatFromEuler(const Vec3& degrees) {
    const Vec3 r = glm::radians(degrees);
    const Quat qx = glm::angleAxis(r.x, Vec3(1, 0, 0));
    const Quat qy = glm::angleAxis(r.y, Vec3(0, 1, 0));
    const Quat qz = glm::angleAxis(r.z, Vec3(0, 0, 1));
    return qy * qx * qz;
}

float WrapDegrees(float deg) {
    float w = std::fmod(deg, 360.0f);
    if (w < 0) w += 360.0f;
    // Adding 360 to a tiny negative remainder such as -1e-6 rounds to exactly 360, which the
    // half-open range excludes.
    if (w >= 360.0f) w -= 360.0f;
    return w;
}

float SignedDegrees(float deg) {
    // fmod keeps the sign of deg and stays within one turn, so a single correction is enough: 350
    // gives -10, -190 gives 170.
    float d = std::fmod(deg, 360.0f);
    if (d > 180) d -= 360;
    if (d < -180) d += 360;
    return d;
}

// R = Ry * Rx * Rz. Row 1 of R gives x directly: R[2][1] (col 1, row 2) = -sin x.
Vec3 EulerFromQuat(const Quat& q) {
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    // Rounding can push the element just past 1, where asin would give NaN.
    const float sx = glm::clamp(-m[2][1], -1.0f, 1.0f);
    const float x = std::asin(sx);
    float y, z;
    if (std::abs(sx) < 0.99999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: fold the whole turn into y.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    return {WrapDegrees(glm::degrees(x)), WrapDegrees(glm::degrees(y)),
            WrapDegrees(glm::degrees(z))};
}

Rgba HSVToRGB(float h, float s, float v) {
    h = h - std::floor(h);
    const float h6 = h * 6.0f;
    // A tiny negative hue can round to exactly 1 above, giving h6 = 6; the remainder sends it back
    // to sector 0.
    const int i = static_cast<int>(h6) % 6;
    const float f = h6 - std::floor(h6);
    const float p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    switch (i) {
        case 0:
            return {v, t, p, 1};
        case 1:
            return {q, v, p, 1};
        case 2:
            return {p, v, t, 1};
        case 3:
            return {p, q, v, 1};
        case 4:
            return {t, p, v, 1};
        default:
            return {v, p, q, 1};
    }
}

}  // namespace engine
