#pragma once
// The few physics operations the maze's pieces use, in one place.
#include "engine/scene/SceneObject.h"

namespace physics_links {

// Stops the object's rigid body (velocity and spin zero).
void StopBody(engine::SceneObject* object);
// Chains a ball's spring joint to another ball's rigid body.
void LinkSpring(engine::SceneObject* from, engine::SceneObject* to);
// Box, mesh and capsule colliders of the object: trigger or solid.
void SetTriggers(engine::SceneObject* object, bool isTrigger);
// The object's box collider on or off.
void SetBoxColliderEnabled(engine::SceneObject* object, bool enabled);
// The object that carries a collider reported by a trigger notification.
engine::SceneObject* ColliderObject(engine::Collider* collider);

}  // namespace physics_links
