/*
 * Wraps a Bullet rigid body as a component. Lifecycle callbacks hand it to the scene's physics
 * world or take it out, and velocities and forces pass through that world's axis conversion. While
 * the body is outside the simulation, velocities live in pending fields instead.
 */
#include "engine/physics/RigidBody.h"

#include <btBulletDynamicsCommon.h>

#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

using bt::FromBt;
using bt::ToBt;

RigidBody::RigidBody() : _compound(std::make_unique<btCompoundShape>()) {
    // Built here because _body is declared before _compound: in the initializer list it would come
    // before the shape it needs.
    btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, _compound.get());
    _body = std::make_unique<btRigidBody>(info);
    _body->setUserPointer(this);
    _body->setUserIndex(1);
}

RigidBody::~RigidBody() {
    if (_world) _world->ForgetBody(this);
}

void RigidBody::OnEnable() {
    if (PhysicsWorld* w = PhysicsWorld::Of(scene())) w->AddBody(this);
}

void RigidBody::OnDisable() {
    if (_world) _world->RemoveBody(this);
}

void RigidBody::OnDestroy() {
    if (_world) _world->ForgetBody(this);
}

Vec3 RigidBody::velocity() const {
    return _inWorld ? _world->ToWorldAxes(FromBt(_body->getLinearVelocity())) : _pendingVelocity;
}

void RigidBody::SetVelocity(const Vec3& v) {
    if (!_inWorld) {
        _pendingVelocity = v;
        return;
    }
    _body->setLinearVelocity(ToBt(_world->ToSimAxes(v)));
    // Zero leaves a sleeping body asleep; any other velocity must wake it, or Bullet would not
    // move it.
    if (v != Vec3(0)) _body->activate(true);
}

Vec3 RigidBody::angularVelocity() const {
    return _inWorld ? _world->ToWorldAxes(FromBt(_body->getAngularVelocity()))
                    : _pendingAngularVelocity;
}

void RigidBody::SetAngularVelocity(const Vec3& w) {
    if (!_inWorld) {
        _pendingAngularVelocity = w;
        return;
    }
    _body->setAngularVelocity(ToBt(_world->ToSimAxes(w)));
    if (w != Vec3(0)) _body->activate(true);
}

void RigidBody::AddForce(const Vec3& force) {
    // Unlike a velocity, a force given outside the simulation is dropped, not kept.
    if (!_inWorld) return;
    _body->applyCentralForce(ToBt(_world->ToSimAxes(force)));
    _body->activate(true);
}

bool RigidBody::IsSleeping() const { return _inWorld && !_body->isActive(); }

void RigidBody::WakeUp() {
    if (_inWorld) _body->activate(true);
}

}  // namespace engine
