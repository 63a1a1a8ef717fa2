/*
 * Builds a Bullet capsule along the chosen axis from the scaled radius and height.
 */
#include "engine/physics/CapsuleCollider.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>

namespace engine {

Collider::Shape CapsuleCollider::CreateShape(const Vec3& worldScale) const {
    const Vec3 s = glm::abs(worldScale);
    // Clamping also keeps the index into s in bounds.
    const int axis = std::clamp(direction, 0, 2);
    const float along = s[axis];
    const float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
    // Height 2 and radius 0.5 along y at scale (1, 3, 2): r is 1 and straight is 6 - 2 = 4.
    const float r = radius * across;
    // Bullet's height is the straight part between the two caps.
    const float straight = std::max(0.0f, height * along - 2 * r);
    std::unique_ptr<btCollisionShape> shape;
    if (axis == 0)
        shape = std::make_unique<btCapsuleShapeX>(r, straight);
    else if (axis == 1)
        shape = std::make_unique<btCapsuleShape>(r, straight);
    else
        shape = std::make_unique<btCapsuleShapeZ>(r, straight);
    return {std::move(shape), center * worldScale};
}

}  // namespace engine
