#pragma once
// A shape made from a mesh, scaled by the object's world scale. `convex`
// takes the mesh's convex hull (prisms; fine on moving bodies). A concave
// mesh keeps every triangle and is meant for static colliders (the bowl);
// Bullet does not collide concave shapes on dynamic bodies.
#include <memory>

#include "engine/physics/Collider.h"
#include "engine/scene/Mesh.h"

namespace engine {

class MeshCollider : public Collider {
public:
    std::shared_ptr<const Mesh> mesh;
    bool convex = false;

protected:
    Shape CreateShape(const Vec3& worldScale) const override;
};

}  // namespace engine
