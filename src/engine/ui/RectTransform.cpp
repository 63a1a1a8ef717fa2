/*
 * Computes where an element sits and converts points between it and the screen. A parent must be
 * laid out first, because ApplyLayout starts from its rectangle and multiplies its matrix;
 * ApplyRoot begins the chain. Conversions and hit tests use the result of the last layout.
 */
#include "engine/ui/RectTransform.h"

#include <cmath>

#include "engine/scene/Transform.h"

namespace engine {

namespace {

// Scales first, then turns, then moves.
glm::mat3 Affine(Vec2 translate, float angle, Vec2 scale) {
    const float c = std::cos(angle), s = std::sin(angle);
    glm::mat3 m(1);
    m[0] = glm::vec3(c * scale.x, s * scale.x, 0);
    m[1] = glm::vec3(-s * scale.y, c * scale.y, 0);
    m[2] = glm::vec3(translate, 1);
    return m;
}

}  // namespace

Vec2 RectTransform::LocalToScreen(Vec2 p) const { return Vec2(_toScreen * glm::vec3(p, 1)); }

Vec2 RectTransform::ScreenToLocal(Vec2 p) const {
    return Vec2(glm::inverse(_toScreen) * glm::vec3(p, 1));
}

bool RectTransform::ContainsScreenPoint(Vec2 p) const {
    // The clip is in screen pixels and the rectangle in local units, so p is converted for the
    // second test only.
    if (_hasClip && !_clip.Contains(p)) return false;
    return _rect.Contains(ScreenToLocal(p));
}

void RectTransform::ApplyLayout(const Rect& parent, const glm::mat3& parentToScreen, bool hasClip,
                                const Rect& clip) {
    const Vec2 aMin = parent.min + parent.size() * anchorMin;
    const Vec2 aMax = parent.min + parent.size() * anchorMax;
    // Parent x from -540 to 540, anchors 0 and 1, sizeDelta -40: the size is 1080 - 40 = 1040, and
    // with pivot 0.5 _rect runs from -520 to 520.
    const Vec2 size = aMax - aMin + sizeDelta;
    const Vec3 lp = transform()->localPosition();
    const Vec2 pivotAt = glm::mix(aMin, aMax, pivot) + Vec2(lp.x, lp.y);
    _rect = {-pivot * size, (Vec2(1) - pivot) * size};
    const Vec3 xAxis = transform()->localRotation() * Vec3(1, 0, 0);
    const Vec3 s = transform()->localScale();
    _toScreen = parentToScreen * Affine(pivotAt, std::atan2(xAxis.y, xAxis.x), {s.x, s.y});
    _hasClip = hasClip;
    _clip = clip;
}

void RectTransform::ApplyRoot(Vec2 size, const glm::mat3& toScreen) {
    _rect = {-size * 0.5f, size * 0.5f};
    _toScreen = toScreen;
    _hasClip = false;
}

}  // namespace engine
