#pragma once
// The physics world of a scene, on Bullet: one step per fixed step, after
// every component's FixedUpdate. Give it to the scene before building
// objects (Scene::SetPhysics); components find it there.
//
// A step: colliders whose trigger flag, enabled state, owner or scale
// changed are rebuilt (a body's compound once, however many of its pieces
// changed); bodies whose transform was moved are synced (kinematic bodies
// follow, bodies riding on a moved parent are carried, see RigidBody.h);
// springs add their forces; Bullet steps once; dynamic bodies write their
// poses back to their transforms; triggers report enters and exits.
//
// Moving frame for a turning maze: give the maze a kinematic RigidBody (its
// pieces' colliders become one compound) and parent the balls under it.
// `frameInertia` and `maxCarriedSpeed` tune how the balls feel the turn.
#include <memory>
#include <vector>

#include "engine/physics/TriggerTracker.h"
#include "engine/scene/Math.h"
#include "engine/scene/Scene.h"

class btDiscreteDynamicsWorld;
class btCollisionObject;
class btCompoundShape;

namespace engine {

class Collider;
class RigidBody;
class SpringJoint;
struct BulletParts;

class PhysicsWorld : public FixedStepSystem {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The world the scene steps, or nullptr.
    static PhysicsWorld* Of(Scene& scene);

    Vec3 gravity() const;
    void SetGravity(const Vec3& g);

    // Part of a turning frame's inertia that carried bodies keep, 0 to 1:
    // 0 is a pure turning gravity (calm), 1 the exact rotating-frame forces
    // (centrifugal, Coriolis, the jolt of a sudden turn). Measured on 500
    // chained balls at 500 deg/s: 0 never leaked; 0.1 and more pressed a few
    // balls through walls every minute, with or without the speed limit.
    float frameInertia = 0;
    // Speed limit of carried bodies relative to their frame, applied when
    // the frame moves (0: none).
    float maxCarriedSpeed = 0;

    void Step(float dt) override;

    struct Stats {
        int bodies = 0;         // rigid bodies in the simulation
        int staticObjects = 0;  // static colliders outside any body
        int triggers = 0;
        int compoundPieces = 0;  // colliders held by bodies
        int overlaps = 0;        // current trigger overlaps
    };
    Stats stats() const;
    // Direct access for benchmarks and diagnostics.
    btDiscreteDynamicsWorld& bullet();

    // Contacts that began in the last step (sounds of impacts), read from
    // Bullet's contact manifolds; see PhysicsContacts.cpp.
    struct Contact {
        RigidBody* a = nullptr;  // nullptr: a collider outside any body
        RigidBody* b = nullptr;
        float impulse = 0;  // the solver's normal impulse at the point
        Vec3 point{0};
    };
    // Writes up to `capacity` of the strongest new contacts with an impulse
    // of at least `minImpulse`, strongest first; returns how many.
    int NewContacts(float minImpulse, Contact* out, int capacity);

private:
    friend class Collider;
    friend class RigidBody;
    friend class SpringJoint;

    void AddCollider(Collider* c);
    void MarkDirty(Collider* c);
    void ForgetCollider(Collider* c);
    void AddBody(RigidBody* b);
    void RemoveBody(RigidBody* b);
    void ForgetBody(RigidBody* b);
    void AddJoint(SpringJoint* j);
    void RemoveJoint(SpringJoint* j);

    void ScanColliders();
    void ResolveDirtyColliders();
    void Resolve(Collider* c);
    void Detach(Collider* c);
    void Attach(Collider* c, RigidBody* owner);
    void AttachStandalone(Collider* c);
    void PlaceStandalone(Collider* c);
    void UpdateChildPose(Collider* c);
    void MarkSubtreeDirty(RigidBody* b);
    void RebuildDirtyBodies();
    void RebuildShape(RigidBody* b);
    void FillCompound(RigidBody* b, btCompoundShape& compound);
    void ApplySettings(RigidBody* b);
    void InsertBody(RigidBody* b);
    void SyncBodies(float dt);
    void SyncBody(RigidBody* b, float dt);
    void Carry(RigidBody* b, float dt);
    void WriteBack();
    void RememberPose(RigidBody* b);
    void UpdateTriggers();
    Collider* ColliderOf(const btCollisionObject* o, int childIndex) const;

    std::unique_ptr<BulletParts> _bt;
    std::vector<Collider*> _colliders;
    std::vector<Collider*> _dirty;
    std::vector<RigidBody*> _bodies;
    std::vector<SpringJoint*> _joints;
    TriggerTracker _triggers;
    int _triggerCount = 0;
};

}  // namespace engine
