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
//
// With neither, `simulateInFrame` runs the simulation in the frame of the
// kinematic body that carries the most bodies: Bullet holds that body's
// pieces still as static colliders and the bodies riding on it in its own
// coordinates, and gravity turns instead (the same motion as carrying them,
// since a carried body's velocity turns with its frame). A turn then moves
// nothing in Bullet; only what is not riding on the frame (other bodies,
// static colliders outside it) is placed anew. Poses and velocities seen
// through the engine stay in world space.
//
// The step's settings, measured on the game's boss frame (FrameCpu/Boss/500:
// level 20, 500 balls turning; alternated runs on one core) and on play (the
// sweep of levels 1-200, 580 mazes, against a placebo run with gravity x
// 1.000001, which changes every outcome by chance and nothing else).
// Together they take the frame to 0.56 of the tree broadphase's in world
// space, with 10 solver passes and the general convex test; leaving one out
// costs, against the four:
// - simulating in the maze's frame: a turn moves no wall in Bullet. In world
//   space the sweep below re-sorts every wall at every turn: 2 x the step.
// - sweep-and-prune broadphase: a ball moves a little each step, so its
//   sorted ends move a little; the tree re-paired every moved ball at once
//   (1.19 x, even with its deferred pairing). It keeps its ray accelerator:
//   swept collision asks the broadphase what lies along each fast ball's
//   path, and without one every swept ball tests every object: 0.87 x on
//   the boss frame but 2.9 x on a maze whose balls pour out fast (113:2).
// - Bullet's exact sphere-box test for ball-wall pairs, registered both ways,
//   not the general convex one: 1.31 x.
// - kSolverIterations: 1.13 x.
// Play with all four: 565 mazes drained within 300 s, 409 of the 540
// non-boss within 60 s, 42 leaks; its placebos 566, 407, 43 and 566, 411,
// 36; the previous design 569, 385, 52 and its placebo 566, 383, 49 (the
// drains within 300 s move by 3 by chance). Without the sphere-box test
// 571, 406, 42 and its placebo 566, 399, 51; with 10 solver passes 564,
// 384, 26; the tree with deferred pairing instead of the sweep 564, 407, 45.
// A change of frame (the balls leave a maze, the next maze takes them)
// re-sorts every ball at once: one step of about 11 ms on the boss, against
// 3 ms at most before.
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/physics/TriggerTracker.h"
#include "engine/scene/Math.h"
#include "engine/scene/Scene.h"

class btDiscreteDynamicsWorld;
class btCollisionObject;
class btCompoundShape;
class btQuaternion;
class btRigidBody;
class btTransform;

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
    // Simulate in the carrying body's frame when the two settings above allow
    // it (off: every body in world coordinates, carried step by step).
    bool simulateInFrame = true;
    // Constraint solver passes a step (Bullet's default is 10). Balls lie in
    // loose piles and need no stiff stacking: with 10 the sweep drained 384
    // non-boss mazes within 60 s (407 to 411 with 5), for 26 leaks (36 to 43).
    static constexpr int kSolverIterations = 5;
    // Bullet objects at once (the sweep's handles are allocated up front):
    // more than every collider and body of the game's biggest level.
    static constexpr int kMaxObjects = 16384;

    void Step(float dt) override;

    struct Stats {
        int bodies = 0;         // rigid bodies in the simulation
        int staticObjects = 0;  // static colliders outside any body
        int triggers = 0;
        int compoundPieces = 0;  // colliders held by bodies
        int overlaps = 0;        // current trigger overlaps
    };
    Stats stats() const;
    // Direct access for benchmarks and diagnostics (coordinates are those of
    // frameBody(), if any).
    btDiscreteDynamicsWorld& bullet();
    // The kinematic body whose frame the simulation runs in, or nullptr.
    const RigidBody* frameBody() const { return _frame; }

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

    // Between world space and the simulation's frame.
    btTransform ToSim(const btTransform& world) const;
    btTransform ToWorld(const btTransform& sim) const;
    Vec3 ToSimAxes(const Vec3& world) const;
    Vec3 ToWorldAxes(const Vec3& sim) const;
    Vec3 ToWorldPoint(const Vec3& sim) const;
    RigidBody* CarrierOf(RigidBody* b);
    RigidBody* ChosenFrame();
    void MoveFrame(RigidBody* frame);
    void Reexpress(btRigidBody& body, const btTransform& change, const btQuaternion& turn);
    void ApplyGravity();
    bool InsideFrame(const Transform* t) const;
    void SyncRider(RigidBody* b);

    void ScanColliders();
    void ListAttached(Collider* c);
    void TidyAttached();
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
    // Colliders placed in Bullet (in a body or on their own), the only ones
    // a step looks at; kept in registration order, tidied lazily.
    std::vector<Collider*> _attached;
    bool _attachedTidy = true;
    std::uint64_t _nextScanOrder = 0;
    std::vector<Collider*> _dirty;
    std::vector<RigidBody*> _bodies;
    std::vector<SpringJoint*> _joints;
    TriggerTracker _triggers;
    int _triggerCount = 0;
    Vec3 _gravity{0, -9.81f, 0};  // world space
    RigidBody* _frame = nullptr;
    std::unique_ptr<btTransform> _framePose;            // world pose of the frame (identity: none)
    std::uint64_t _frameSeenVersion = 0;                // of the frame's transform when placed
    std::vector<std::pair<RigidBody*, int>> _carriers;  // riders per carrier, this step
    std::uint64_t _bodiesEpoch = 1;                     // bumped when bodies come or go
};

}  // namespace engine
