#pragma once
// A box: `size` (a unit box by default) around `center`, both in the object's
// local units, scaled by the object's world scale.
#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
public:
    Vec3 size{1};
    Vec3 center{0};

protected:
    Shape CreateShape(const Vec3& worldScale) const override;
};

}  // namespace engine
