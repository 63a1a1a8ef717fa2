/*
 * Passes the component's lifecycle to the physics world: changes mark the collider dirty for the
 * next step, destruction removes it at once.
 */
#include "engine/physics/Collider.h"

#include <btBulletCollisionCommon.h>

#include "engine/physics/PhysicsWorld.h"

namespace engine {

Collider::Collider() = default;

// After OnDestroy _world is already null, as ForgetCollider clears it.
Collider::~Collider() {
    if (_world) _world->ForgetCollider(this);
}

void Collider::Refresh() {
    _scale = Vec3(0);  // differs from any real scale: the shape is rebuilt
    if (_world) _world->MarkDirty(this);
}

void Collider::OnEnable() {
    if (PhysicsWorld* w = PhysicsWorld::Of(scene())) w->AddCollider(this);
}

// The collider stays registered; the next step finds it inactive and detaches it, keeping its
// shape.
void Collider::OnDisable() {
    if (_world) _world->MarkDirty(this);
}

void Collider::OnDestroy() {
    if (_world) _world->ForgetCollider(this);
}

void Collider::OnTransformParentChanged() {
    ++_generation;
    if (_world) _world->MarkDirty(this);
}

}  // namespace engine
