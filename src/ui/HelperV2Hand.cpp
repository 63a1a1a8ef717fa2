/*
 * Swings a hand along an arc: the cycle time gives a sideways offset, which in turn sets tilt and
 * height.
 */
#include "ui/HelperV2Hand.h"

#include <cmath>

#include "engine/scene/Scene.h"

namespace {
constexpr float kSwing = 300;
constexpr float kArcRadius = 500;
constexpr float kArcTop = 330;
constexpr float kDegPerRad = 57.29578f;

// 0 -> 1 -> 0 over one second.
float OutAndBack(float x) { return x < 0.5f ? 2 * x : (1 - x) * 2; }
}  // namespace

// Time 0.25 gives 0.5 and time 1.5 gives -0.5, offsets of 150 and -150.
float HelperV2Hand::OffsetAt(float x) {
    if (x < 1) return OutAndBack(x);
    if (x < 1.25f) return 0;
    const float y = x - 1.25f;
    return y < 1 ? -OutAndBack(y) : 0;
}

void HelperV2Hand::Start() {
    _t = 0;
    Place();
}

void HelperV2Hand::Update() {
    _t += scene().clock().deltaTime();
    if (_t > kCycle) _t -= kCycle;
    Place();
}

void HelperV2Hand::Place() { SetOffset(OffsetAt(_t) * kSwing); }

void HelperV2Hand::SetOffset(float ox) {
    transform()->SetLocalEulerAngles({0, 0, std::atan2(ox, kArcRadius) * kDegPerRad});
    // The height follows a circle: -170 in the middle, -70 at 300 to either side.
    const float y = kArcTop - std::sqrt(kArcRadius * kArcRadius - ox * ox);
    transform()->SetLocalPosition({ox, y, 0});
}
