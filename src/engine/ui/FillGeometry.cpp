/*
 * Cuts an image's rectangle down to its filled part. FillTriangles clamps the amount and picks the
 * shape: a full or horizontal fill becomes one quad, a partial radial fill a fan of triangles
 * around the centre. Both take their uv from the full rectangle.
 */
#include "engine/ui/FillGeometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

namespace {

// The lower bound on the size avoids dividing by zero in a flat rectangle.
FillVertex At(const Rect& r, Vec2 p) { return {p, (p - r.min) / glm::max(r.size(), Vec2(1e-6f))}; }

void Quad(std::vector<FillVertex>& out, const Rect& r, Rect part) {
    const Vec2 a = part.min, b{part.max.x, part.min.y}, c = part.max, d{part.min.x, part.max.y};
    for (Vec2 p : {a, b, c, a, c, d}) out.push_back(At(r, p));
}

// Point on the rectangle's outline in the direction of angle t (radians,
// clockwise from straight up).
Vec2 OnOutline(const Rect& r, float t) {
    const Vec2 dir(std::sin(t), std::cos(t));
    const Vec2 half = r.size() * 0.5f;
    // The distance along dir to a vertical side; a direction parallel to it gets a huge value, so
    // min picks the other side.
    const float sx = std::abs(dir.x) > 1e-6f ? half.x / std::abs(dir.x) : 1e30f;
    const float sy = std::abs(dir.y) > 1e-6f ? half.y / std::abs(dir.y) : 1e30f;
    return r.center() + dir * std::min(sx, sy);
}

void Radial(std::vector<FillVertex>& out, const Rect& r, float amount, bool clockwise) {
    constexpr float kTau = 2 * std::numbers::pi_v<float>;
    const Vec2 half = r.size() * 0.5f;
    const float corner = std::atan2(half.x, half.y);  // angle of the top-right corner
    std::vector<float> angles{0};
    const float end = amount * kTau;
    // Corners inside the sweep need their own points, or a triangle would cut straight across
    // them. In a square with amount 0.5 the angles are 0, 45, 135 and 180 degrees, giving three
    // triangles. The list must stay ascending.
    for (float c : {corner, std::numbers::pi_v<float> - corner, std::numbers::pi_v<float> + corner,
                    kTau - corner})
        if (c < end) angles.push_back(c);
    angles.push_back(end);
    // Negating the angles mirrors the sweep; the corners are symmetric about the vertical, so the
    // same list serves.
    const float sign = clockwise ? 1.0f : -1.0f;
    for (size_t i = 0; i + 1 < angles.size(); ++i) {
        const Vec2 a = OnOutline(r, sign * angles[i]), b = OnOutline(r, sign * angles[i + 1]);
        // Keep the triangles counter-clockwise on screen whichever way the fill runs.
        out.push_back(At(r, r.center()));
        out.push_back(At(r, clockwise ? b : a));
        out.push_back(At(r, clockwise ? a : b));
    }
}

}  // namespace

std::vector<FillVertex> FillTriangles(const Rect& r, FillMethod method, float amount,
                                      bool clockwise) {
    std::vector<FillVertex> out;
    amount = std::clamp(amount, 0.0f, 1.0f);
    // Must come before the empty test: without a fill method the image shows whole even at amount
    // 0.
    if (method == FillMethod::None) amount = 1;
    if (amount <= 0) return out;
    if (method == FillMethod::Radial360 && amount < 1)
        Radial(out, r, amount, clockwise);
    else if (method == FillMethod::Horizontal)
        Quad(out, r, {r.min, {r.min.x + r.size().x * amount, r.max.y}});
    else
        Quad(out, r, r);
    return out;
}

}  // namespace engine
