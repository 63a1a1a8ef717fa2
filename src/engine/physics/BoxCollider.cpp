/*
 * Turns the box's size and centre into a Bullet shape and its offset.
 */
#include "engine/physics/BoxCollider.h"

#include <btBulletCollisionCommon.h>

#include "engine/physics/BulletMath.h"

namespace engine {

Collider::Shape BoxCollider::CreateShape(const Vec3& worldScale) const {
    // Bullet takes half extents; abs keeps them positive under a mirroring scale.
    const Vec3 half = glm::abs(size * worldScale) * 0.5f;
    return {std::make_unique<btBoxShape>(bt::ToBt(half)), center * worldScale};
}

}  // namespace engine
