#pragma once
// A simulated body: dynamic (moved by the solver) or kinematic (moved by its
// object's transform). Its shape is made of the colliders on its object and
// on its descendants that have no body of their own.
//
// Moving frames. A dynamic body with `carriedByParent` rides on its parent:
// when the parent object moves between two steps, the body moves rigidly
// with it and its velocity and angular velocity turn with it. The body thus
// lives in its parent's frame. Balls parented under a turning maze see its
// walls at rest and feel the turn as a turning gravity, so a wall can never
// sweep through a ball however fast the maze turns. `velocity` is the
// body's velocity relative to that frame (zero = at rest in the maze), in
// world axes. PhysicsWorld::frameInertia adds a part of the inertia a real
// turning frame would show (balls thrown outward by a quick flick).
// Re-parenting keeps the body's world position and its velocity vector; from
// then on it rides on its new parent (a parent that stays put is the world).
// Setting the transform by hand teleports the body and keeps its velocity.
// Without `carriedByParent` the body keeps its world pose when its parent
// moves (the transform is corrected after the step).
//
// A kinematic body follows its object's world transform every step. It is
// moved, not swept: it reports zero velocity to the solver, so the bodies
// riding on it are not pushed by its motion.
//
// Disabling the component or deactivating the object takes the body out of
// the simulation with its contacts; enabling it puts it back where its
// transform is, at rest unless a velocity was set meanwhile. The fields are
// read at every step.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Math.h"

class btRigidBody;
class btCompoundShape;

namespace engine {

class Collider;
class PhysicsWorld;
class Transform;

class RigidBody : public Component {
public:
    RigidBody();
    ~RigidBody() override;

    float mass = 1;
    bool isKinematic = false;
    bool useGravity = true;
    // Fraction of linear and angular velocity lost per second.
    float drag = 0;
    float angularDrag = 0.05f;
    float friction = 0.5f;
    float restitution = 0;
    // Swept test for small fast bodies: takes effect in a step in which the
    // body moves farther than its own radius, so calm bodies cost nothing.
    bool continuousCollision = false;
    bool carriedByParent = true;

    Vec3 velocity() const;
    void SetVelocity(const Vec3& v);
    Vec3 angularVelocity() const;  // radians per second
    void SetAngularVelocity(const Vec3& w);
    // Applied during the next step only.
    void AddForce(const Vec3& force);
    bool IsSleeping() const;
    void WakeUp();

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class PhysicsWorld;
    friend class SpringJoint;
    PhysicsWorld* _world = nullptr;
    std::unique_ptr<btRigidBody> _body;
    std::unique_ptr<btCompoundShape> _compound;
    std::vector<std::unique_ptr<btCompoundShape>> _groups;  // nested cells of a big compound
    std::vector<Collider*> _colliders;
    bool _inWorld = false;
    bool _shapeDirty = true;
    bool _appliedKinematic = false;
    float _appliedMass = -1;
    Vec3 _pendingVelocity{0};
    Vec3 _pendingAngularVelocity{0};
    // Pose as last written to the transform: tells a carried body from one
    // moved by hand.
    std::uint64_t _writtenVersion = 0;
    Transform* _writtenParent = nullptr;
    Vec3 _writtenLocalPosition{0};
    Quat _writtenLocalRotation{1, 0, 0, 0};
    Vec3 _parentPosition{0};
    Quat _parentRotation{1, 0, 0, 0};
    Vec3 _frameVelocity{0};  // velocity of the carrying frame at the body
    // The kinematic body it rides on (nearest one up the parents), worked
    // out for _carrierParent and the world's body epoch _carrierEpoch.
    RigidBody* _carrier = nullptr;
    Transform* _carrierParent = nullptr;
    std::uint64_t _carrierEpoch = 0;
    std::uint64_t _frameVersion = 0;  // transform's version below the frame, as written
};

}  // namespace engine
