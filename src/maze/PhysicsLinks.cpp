/*
 * Helpers that act on an object's component when it has one and otherwise leave the object as it
 * is. The object pointers must not be null; a null collider is accepted and gives null.
 */
#include "maze/PhysicsLinks.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SpringJoint.h"

namespace physics_links {

void StopBody(engine::SceneObject* object) {
    if (auto* body = object->GetComponent<engine::RigidBody>()) {
        body->SetVelocity(engine::Vec3(0));
        body->SetAngularVelocity(engine::Vec3(0));
    }
}

void LinkSpring(engine::SceneObject* from, engine::SceneObject* to) {
    auto* joint = from->GetComponent<engine::SpringJoint>();
    // A target without a rigid body sets the connection to null, which also drops an earlier link.
    if (joint) joint->connectedBody = to->GetComponent<engine::RigidBody>();
}

void SetTriggers(engine::SceneObject* object, bool isTrigger) {
    if (auto* c = object->GetComponent<engine::BoxCollider>()) c->isTrigger = isTrigger;
    if (auto* c = object->GetComponent<engine::MeshCollider>()) c->isTrigger = isTrigger;
    if (auto* c = object->GetComponent<engine::CapsuleCollider>()) c->isTrigger = isTrigger;
}

void SetBoxColliderEnabled(engine::SceneObject* object, bool enabled) {
    if (auto* c = object->GetComponent<engine::BoxCollider>()) c->SetEnabled(enabled);
}

engine::SceneObject* ColliderObject(engine::Collider* collider) {
    return collider ? collider->gameObject() : nullptr;
}

}  // namespace physics_links
