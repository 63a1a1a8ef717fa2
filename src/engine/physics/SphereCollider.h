#pragma once
// A sphere of `radius` around `center`; the radius grows with the largest
// axis of the object's world scale.
#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider : public Collider {
public:
    float radius = 0.5f;
    Vec3 center{0};

protected:
    Shape CreateShape(const Vec3& worldScale) const override;
};

}  // namespace engine
