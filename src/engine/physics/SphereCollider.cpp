/*
 * Builds the Bullet sphere for a collider from its world scale.
 */
#include "engine/physics/SphereCollider.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>

namespace engine {

Collider::Shape SphereCollider::CreateShape(const Vec3& worldScale) const {
    // Mirrored axes keep the radius positive: radius 0.5 at scale (-2, 1, 1) gives 1.
    const Vec3 s = glm::abs(worldScale);
    const float r = radius * std::max({s.x, s.y, s.z});
    return {std::make_unique<btSphereShape>(r), center * worldScale};
}

}  // namespace engine
