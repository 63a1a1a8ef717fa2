/*
 * Registers a spring with the physics world while enabled and turns its stretch into a pair of
 * opposite forces on two Bullet bodies. Both bodies must be in the simulation, otherwise the
 * spring does nothing.
 */
#include "engine/physics/SpringJoint.h"

#include <btBulletDynamicsCommon.h>

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/SceneObject.h"

namespace engine {

void SpringJoint::OnEnable() {
    PhysicsWorld* w = PhysicsWorld::Of(scene());
    if (!w) return;
    _self = gameObject()->GetComponent<RigidBody>();
    w->AddJoint(this);
}

void SpringJoint::OnDisable() {
    if (_world) _world->RemoveJoint(this);
}

// f = stiffness * (distance beyond the band) + damping * (separating speed),
// along the line between the centres; equal and opposite on the two bodies.
void SpringJoint::Apply() const {
    if (!_self || !connectedBody || !_self->_inWorld || !connectedBody->_inWorld) return;
    btRigidBody& a = *_self->_body;
    btRigidBody& b = *connectedBody->_body;
    const btVector3 d = b.getCenterOfMassPosition() - a.getCenterOfMassPosition();
    const btScalar length = d.length();
    // Coinciding centres give no direction to push along, and the division below would blow up.
    if (length < 1e-6f) return;
    // Signed: with a band of 0.5 to 1, length 1.5 gives 0.5 (pull) and length 0.2 gives -0.3
    // (push).
    const btScalar beyond = length > maxDistance   ? length - maxDistance
                            : length < minDistance ? length - minDistance
                                                   : 0;
    if (beyond == 0) return;
    const btVector3 n = d / length;
    const btScalar separating = (b.getLinearVelocity() - a.getLinearVelocity()).dot(n);
    const btVector3 f = n * (stiffness * beyond + damping * separating);
    a.applyCentralForce(f);
    b.applyCentralForce(-f);
    // Stretch of 0.01 or less wakes nobody, so a nearly settled chain can fall asleep.
    if (std::abs(beyond) > 0.01f && !(a.isActive() && b.isActive())) {
        a.activate();
        b.activate();
    }
}

}  // namespace engine
