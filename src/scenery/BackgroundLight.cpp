#include "scenery/BackgroundLight.h"

#include "engine/scene/Scene.h"

// The second half of the cycle mirrors the first; each half rests for a
// tenth of itself at both ends and moves linearly in between.
float BackgroundLight::YawAt(float tl) {
    const float half = intervalLength / 2;
    const float rest = half * 0.1f;
    const float t = tl > half ? intervalLength - tl : tl;
    if (t < rest) return -kYawLimit;
    if (t < half - rest) return (t - rest) * (2 * kYawLimit) / (half - 2 * rest) - kYawLimit;
    return kYawLimit;
}

void BackgroundLight::UpdateTransform() {
    transform()->SetEulerAngles(engine::Vec3(kPitch, YawAt(_tl), 0));
}

void BackgroundLight::Update() {
    _tl += scene().clock().deltaTime();
    if (_tl > intervalLength) _tl -= intervalLength;
    UpdateTransform();
}
