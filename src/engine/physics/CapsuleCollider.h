#pragma once
// A capsule along one local axis (`direction`: 0 x, 1 y, 2 z): `height` from
// end to end, caps included, and `radius`, both scaled by the object's world
// scale (the height by the scale along the axis, the radius by the larger of
// the other two).
#include "engine/physics/Collider.h"

namespace engine {

class CapsuleCollider : public Collider {
public:
    float radius = 0.5f;
    float height = 2;
    int direction = 1;
    Vec3 center{0};

protected:
    Shape CreateShape(const Vec3& worldScale) const override;
};

}  // namespace engine
