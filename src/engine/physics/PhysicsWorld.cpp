#include "engine/physics/PhysicsWorld.h"

#include <BulletCollision/CollisionDispatch/btSphereBoxCollisionAlgorithm.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SpringJoint.h"
#include "engine/scene/SceneObject.h"

namespace engine {

// A collider's size along its own axes: the lengths of its world matrix's
// columns. The product of the local scales (lossyScale) is wrong for a child
// turned under an unevenly scaled parent (a corner's fillet, turned 90
// degrees about x under (1, 1, 5), got its in-plane side stretched five
// times instead of its depth). Where the product is right it is kept as it
// is, so that no other collider changes by a rounding.
static Vec3 ColliderScale(const Transform* t) {
    const Vec3 product = t->lossyScale();
    const Mat4& m = t->localToWorldMatrix();
    Vec3 s;
    bool same = true;
    for (int i = 0; i < 3; ++i) {
        s[i] = std::copysign(glm::length(Vec3(m[i])), product[i]);
        if (std::abs(s[i] - product[i]) > 1e-4f * std::max(1.0f, std::abs(product[i])))
            same = false;
    }
    return same ? product : s;
}

using bt::FromBt;
using bt::ToBt;

namespace {
// What a Bullet object's user pointer points at.
constexpr int kBodyObject = 1;
constexpr int kColliderObject = 2;

constexpr int kStaticGroup = btBroadphaseProxy::StaticFilter;
constexpr int kStaticMask = btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter;
constexpr int kTriggerGroup = btBroadphaseProxy::SensorTrigger;
constexpr int kTriggerMask = btBroadphaseProxy::DefaultFilter;

btTransform ObjectPose(const Transform* t) { return bt::Pose(t->position(), t->rotation()); }

btTransform ColliderPose(const Transform* t, const Vec3& offset) {
    const Quat r = t->rotation();
    return bt::Pose(t->position() + r * offset, r);
}

bool IsTriggerObject(const btCollisionObject* o) {
    return o->getUserIndex() == kColliderObject &&
           (o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE);
}

// Rotation vector (axis times angle) of q per second over dt.
Vec3 RotationRate(Quat q, float dt) {
    if (q.w < 0) q = -q;
    const Vec3 axis(q.x, q.y, q.z);
    const float s = glm::length(axis);
    if (s < 1e-7f) return Vec3(0);
    const float angle = 2 * std::atan2(s, q.w);
    return axis * (angle / (s * dt));
}
}  // namespace

// The sweep's bounds: a maze's frame turns with it, so a ball falling to the
// pool's floor (1000 below, then taken back) may be anywhere within that
// distance of the maze, and the mazes of a level hang 70 apart below it.
constexpr float kSweepHalfExtent = 2000;

struct BulletParts {
    BulletParts();

    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    // Ball against wall: the exact closest point of a sphere and a box
    // instead of the general convex test.
    btSphereBoxCollisionAlgorithm::CreateFunc sphereBox;
    btSphereBoxCollisionAlgorithm::CreateFunc boxSphere;
    bt32BitAxisSweep3 broadphase{btVector3(-kSweepHalfExtent, -kSweepHalfExtent, -kSweepHalfExtent),
                                 btVector3(kSweepHalfExtent, kSweepHalfExtent, kSweepHalfExtent),
                                 PhysicsWorld::kMaxObjects};
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    // Shapes replaced or orphaned this step; Bullet may still point at them
    // until the bodies are rebuilt.
    std::vector<std::unique_ptr<btCollisionShape>> retired;
};

BulletParts::BulletParts() {
    boxSphere.m_swapped = true;
    dispatcher.registerCollisionCreateFunc(SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &sphereBox);
    dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE, &boxSphere);
    world.getSolverInfo().m_numIterations = PhysicsWorld::kSolverIterations;
}

PhysicsWorld::PhysicsWorld()
    : _bt(std::make_unique<BulletParts>()),
      _framePose(std::make_unique<btTransform>(btTransform::getIdentity())) {
    _bt->world.setGravity(ToBt(_gravity));
    // Static and sleeping objects keep their bounds until placed anew (every
    // placement below updates them itself).
    _bt->world.setForceUpdateAllAabbs(false);
}

PhysicsWorld::~PhysicsWorld() {
    for (RigidBody* b : _bodies) {
        if (b->_body->getWorldArrayIndex() >= 0) _bt->world.removeRigidBody(b->_body.get());
        b->_inWorld = false;
        b->_colliders.clear();
        b->_world = nullptr;
    }
    for (Collider* c : _colliders) {
        if (c->_standalone) _bt->world.removeCollisionObject(c->_standalone.get());
        c->_standalone.reset();
        c->_owner = nullptr;
        c->_world = nullptr;
    }
    for (SpringJoint* j : _joints) j->_world = nullptr;
}

PhysicsWorld* PhysicsWorld::Of(Scene& scene) {
    return dynamic_cast<PhysicsWorld*>(scene.physics());
}

Vec3 PhysicsWorld::gravity() const { return _gravity; }
void PhysicsWorld::SetGravity(const Vec3& g) {
    _gravity = g;
    ApplyGravity();
}

// Gravity in the simulation's axes, on the world and on every body (Bullet
// itself skips sleeping ones).
void PhysicsWorld::ApplyGravity() {
    const btVector3 g = ToBt(ToSimAxes(_gravity));
    _bt->world.setGravity(g);
    for (RigidBody* b : _bodies)
        if (!b->_appliedKinematic && b->useGravity) b->_body->setGravity(g);
}
btDiscreteDynamicsWorld& PhysicsWorld::bullet() { return _bt->world; }

PhysicsWorld::Stats PhysicsWorld::stats() const {
    Stats s;
    for (RigidBody* b : _bodies) {
        s.bodies += b->_body->getWorldArrayIndex() >= 0;
        s.compoundPieces += static_cast<int>(b->_colliders.size());
    }
    for (Collider* c : _colliders)
        if (c->_standalone) ++(c->_appliedTrigger ? s.triggers : s.staticObjects);
    s.overlaps = static_cast<int>(_triggers.overlapCount());
    return s;
}

void PhysicsWorld::Step(float dt) {
    RigidBody* const frame =
        simulateInFrame && frameInertia == 0 && maxCarriedSpeed == 0 ? ChosenFrame() : nullptr;
    // The frame turned: what does not ride on it keeps its world pose.
    if (frame && frame == _frame && _frame->transform()->version() != _frameSeenVersion)
        MoveFrame(_frame);
    ScanColliders();
    ResolveDirtyColliders();
    RebuildDirtyBodies();
    _bt->retired.clear();
    SyncBodies(dt);
    // A new frame is taken once this step's carrying is done; every body
    // keeps its world pose and velocity across the change.
    if (frame != _frame) MoveFrame(frame);
    for (SpringJoint* j : _joints) {
        if (!j->_self) j->_self = j->gameObject()->GetComponent<RigidBody>();
        j->Apply();
    }
    _bt->world.stepSimulation(dt, 0, dt);
    WriteBack();
    UpdateTriggers();
}

// ---- the simulation's frame ----

btTransform PhysicsWorld::ToSim(const btTransform& world) const {
    return _frame ? _framePose->inverseTimes(world) : world;
}

btTransform PhysicsWorld::ToWorld(const btTransform& sim) const {
    return _frame ? *_framePose * sim : sim;
}

Vec3 PhysicsWorld::ToSimAxes(const Vec3& world) const {
    return _frame ? FromBt(_framePose->getBasis().transpose() * ToBt(world)) : world;
}

Vec3 PhysicsWorld::ToWorldAxes(const Vec3& sim) const {
    return _frame ? FromBt(_framePose->getBasis() * ToBt(sim)) : sim;
}

Vec3 PhysicsWorld::ToWorldPoint(const Vec3& sim) const {
    return _frame ? FromBt(*_framePose * ToBt(sim)) : sim;
}

// The nearest body up the parents, if it is kinematic: the one a carried
// body rides on. Cached until the parent or the set of bodies changes.
RigidBody* PhysicsWorld::CarrierOf(RigidBody* b) {
    if (b->_appliedKinematic || !b->carriedByParent) return nullptr;
    Transform* parent = b->transform()->parent();
    if (b->_carrierParent == parent && b->_carrierEpoch == _bodiesEpoch) return b->_carrier;
    b->_carrierParent = parent;
    b->_carrierEpoch = _bodiesEpoch;
    b->_carrier = nullptr;
    for (Transform* t = parent; t; t = t->parent())
        if (auto* o = t->gameObject()->GetComponent<RigidBody>(); o && o->_inWorld) {
            if (o->_appliedKinematic) b->_carrier = o;
            break;
        }
    return b->_carrier;
}

// The kinematic body carrying the most bodies (the first on a tie).
RigidBody* PhysicsWorld::ChosenFrame() {
    _carriers.clear();
    for (RigidBody* b : _bodies) {
        RigidBody* c = CarrierOf(b);
        if (!c) continue;
        auto it = std::find_if(_carriers.begin(), _carriers.end(),
                               [c](const auto& e) { return e.first == c; });
        if (it == _carriers.end())
            _carriers.emplace_back(c, 1);
        else
            ++it->second;
    }
    RigidBody* best = nullptr;
    int most = 0;
    for (const auto& [c, n] : _carriers)
        if (n > most) {
            best = c;
            most = n;
        }
    return best;
}

// Takes frame (or none) at its current pose. Bodies riding on an unchanged
// frame move with it; everything else keeps its world pose and velocity.
void PhysicsWorld::MoveFrame(RigidBody* frame) {
    const bool same = frame == _frame;
    // Pieces move between the old frame's compound and standing alone in
    // the new one at the next step.
    if (!same && _frame && _frame->_inWorld) MarkSubtreeDirty(_frame);
    if (!same && frame) MarkSubtreeDirty(frame);
    const btTransform next = frame ? ObjectPose(frame->transform()) : btTransform::getIdentity();
    const btTransform change = next.inverseTimes(*_framePose);
    const btQuaternion turn = change.getRotation();
    _frame = frame;
    *_framePose = next;
    _frameSeenVersion = frame ? frame->transform()->version() : 0;
    for (RigidBody* b : _bodies) {
        if (b == frame) {
            b->_body->setWorldTransform(btTransform::getIdentity());
            b->_body->setInterpolationWorldTransform(btTransform::getIdentity());
            continue;
        }
        if (same && CarrierOf(b) == frame) {
            // Its gravity turned: awake, as a body carried by a turn is.
            b->_body->activate(true);
            continue;
        }
        Reexpress(*b->_body, change, turn);
    }
    for (Collider* c : _attached) {
        if (!c->_standalone || (same && InsideFrame(c->transform()))) continue;
        c->_standalone->setWorldTransform(change * c->_standalone->getWorldTransform());
        _bt->world.updateSingleAabb(c->_standalone.get());
    }
    ApplyGravity();
}

void PhysicsWorld::Reexpress(btRigidBody& body, const btTransform& change,
                             const btQuaternion& turn) {
    const btTransform pose = change * body.getWorldTransform();
    body.setWorldTransform(pose);
    body.setInterpolationWorldTransform(pose);
    body.setLinearVelocity(quatRotate(turn, body.getLinearVelocity()));
    body.setAngularVelocity(quatRotate(turn, body.getAngularVelocity()));
    if (!body.isActive() && body.getBroadphaseHandle()) _bt->world.updateSingleAabb(&body);
}

bool PhysicsWorld::InsideFrame(const Transform* t) const {
    const Transform* f = _frame ? _frame->transform() : nullptr;
    for (; t; t = t->parent())
        if (t == f) return true;
    return false;
}

// ---- colliders ----

void PhysicsWorld::AddCollider(Collider* c) {
    if (c->_world != this) {
        c->_world = this;
        c->_scanOrder = _nextScanOrder++;
        _colliders.push_back(c);
    }
    MarkDirty(c);
}

void PhysicsWorld::MarkDirty(Collider* c) {
    if (c->_dirty) return;
    c->_dirty = true;
    _dirty.push_back(c);
}

void PhysicsWorld::ForgetCollider(Collider* c) {
    Detach(c);
    if (c->_shape) _bt->retired.push_back(std::move(c->_shape));
    std::erase(_colliders, c);
    std::erase(_dirty, c);
    if (c->_scanned) std::erase(_attached, c);
    c->_scanned = false;
    c->_world = nullptr;
    _triggers.Forget(c);
}

void PhysicsWorld::ListAttached(Collider* c) {
    if (c->_scanned) return;
    c->_scanned = true;
    if (!_attached.empty() && _attached.back()->_scanOrder > c->_scanOrder) _attachedTidy = false;
    _attached.push_back(c);
}

void PhysicsWorld::TidyAttached() {
    if (_attachedTidy) return;
    std::erase_if(_attached, [](Collider* c) {
        const bool gone = !c->_owner && !c->_standalone;
        if (gone) c->_scanned = false;
        return gone;
    });
    std::sort(_attached.begin(), _attached.end(),
              [](const Collider* a, const Collider* b) { return a->_scanOrder < b->_scanOrder; });
    _attachedTidy = true;
}

// Only colliders placed in Bullet are looked at (hundreds of the thousands
// the pools hold); the others are resolved when they are marked dirty.
void PhysicsWorld::ScanColliders() {
    TidyAttached();
    for (Collider* c : _attached) {
        if (!c->_owner && !c->_standalone) continue;
        if (c->isTrigger != c->_appliedTrigger) {
            MarkDirty(c);
            continue;
        }
        if (c->_owner) {
            // Moving the body alone leaves its pieces where they are in it.
            const std::uint64_t relative = c->transform()->VersionBelow(c->_owner->transform());
            if (relative == c->_relativeVersion) continue;
            c->_relativeVersion = relative;
            c->_seenVersion = c->transform()->version();
            c->_owner->_shapeDirty = true;
        } else {
            // Inside the frame only a move relative to it counts.
            const Transform* t = c->transform();
            const std::uint64_t v =
                _frame && InsideFrame(t) ? t->VersionBelow(_frame->transform()) : t->version();
            if (v == c->_seenVersion) continue;
            c->_seenVersion = v;
        }
        if (ColliderScale(c->transform()) != c->_scale)
            MarkDirty(c);
        else if (c->_standalone)
            PlaceStandalone(c);
    }
}

void PhysicsWorld::ResolveDirtyColliders() {
    const auto dirty = std::move(_dirty);
    _dirty.clear();
    for (Collider* c : dirty) Resolve(c);
}

static RigidBody* FindOwner(Collider* c) {
    for (Transform* t = c->transform(); t; t = t->parent())
        if (auto* b = t->gameObject()->GetComponent<RigidBody>(); b && b->isActiveAndEnabled())
            return b;
    return nullptr;
}

void PhysicsWorld::Resolve(Collider* c) {
    c->_dirty = false;
    if (!c->isActiveAndEnabled()) {
        Detach(c);
        return;
    }
    const Vec3 scale = ColliderScale(c->transform());
    RigidBody* owner = c->isTrigger ? nullptr : FindOwner(c);
    if (owner && !owner->_inWorld) owner = nullptr;
    // The frame's pieces stand alone: static in its frame, each found by the
    // broadphase itself rather than through one compound of them all.
    if (owner && owner == _frame) owner = nullptr;
    const bool placed = owner ? c->_owner == owner : c->_standalone != nullptr;
    if (placed && c->_shape && scale == c->_scale && c->isTrigger == c->_appliedTrigger) return;
    Detach(c);
    if (!c->_shape || scale != c->_scale) {
        if (c->_shape) _bt->retired.push_back(std::move(c->_shape));
        Collider::Shape s = c->CreateShape(scale);
        c->_shape = std::move(s.shape);
        c->_offset = s.offset;
        c->_scale = scale;
    }
    c->_appliedTrigger = c->isTrigger;
    if (owner)
        Attach(c, owner);
    else
        AttachStandalone(c);
}

void PhysicsWorld::Detach(Collider* c) {
    if (c->_owner || c->_standalone) _attachedTidy = false;
    if (RigidBody* owner = c->_owner) {
        std::erase(owner->_colliders, c);
        owner->_shapeDirty = true;
        c->_owner = nullptr;
        c->_childIndex = -1;
    }
    if (c->_standalone) {
        _bt->world.removeCollisionObject(c->_standalone.get());
        c->_standalone.reset();
        if (c->_appliedTrigger) --_triggerCount;
    }
}

void PhysicsWorld::Attach(Collider* c, RigidBody* owner) {
    owner->_colliders.push_back(c);
    owner->_shapeDirty = true;
    c->_owner = owner;
    c->_seenVersion = c->transform()->version();
    c->_relativeVersion = c->transform()->VersionBelow(owner->transform());
    ListAttached(c);
}

void PhysicsWorld::AttachStandalone(Collider* c) {
    c->_standalone = std::make_unique<btCollisionObject>();
    btCollisionObject& o = *c->_standalone;
    o.setCollisionShape(c->_shape.get());
    int flags = btCollisionObject::CF_STATIC_OBJECT;
    if (c->_appliedTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    o.setCollisionFlags(flags);
    o.setUserPointer(c);
    o.setUserIndex(kColliderObject);
    o.setWorldTransform(ToSim(ColliderPose(c->transform(), c->_offset)));
    if (c->_appliedTrigger) {
        _bt->world.addCollisionObject(&o, kTriggerGroup, kTriggerMask);
        ++_triggerCount;
    } else {
        _bt->world.addCollisionObject(&o, kStaticGroup, kStaticMask);
    }
    const Transform* t = c->transform();
    c->_seenVersion =
        _frame && InsideFrame(t) ? t->VersionBelow(_frame->transform()) : t->version();
    ListAttached(c);
}

void PhysicsWorld::PlaceStandalone(Collider* c) {
    c->_standalone->setWorldTransform(ToSim(ColliderPose(c->transform(), c->_offset)));
    _bt->world.updateSingleAabb(c->_standalone.get());
}

Collider* PhysicsWorld::ColliderOf(const btCollisionObject* o, int childIndex) const {
    if (o->getUserIndex() == kColliderObject) return static_cast<Collider*>(o->getUserPointer());
    const auto* b = static_cast<const RigidBody*>(o->getUserPointer());
    const int n = static_cast<int>(b->_colliders.size());
    if (n == 1) return b->_colliders[0];
    if (!b->_groups.empty()) return b->_colliders[0];  // nested: the piece is not known
    return childIndex >= 0 && childIndex < n ? b->_colliders[childIndex] : nullptr;
}

// ---- bodies ----

void PhysicsWorld::AddBody(RigidBody* b) {
    if (b->_inWorld) return;
    b->_world = this;
    btRigidBody& body = *b->_body;
    const btTransform pose = ToSim(ObjectPose(b->transform()));
    body.setWorldTransform(pose);
    body.setInterpolationWorldTransform(pose);
    body.setLinearVelocity(ToBt(ToSimAxes(b->_pendingVelocity)));
    body.setAngularVelocity(ToBt(ToSimAxes(b->_pendingAngularVelocity)));
    body.clearForces();
    b->_inWorld = true;
    b->_frameVersion = 0;  // a rider is placed from its transform at the next step
    ++_bodiesEpoch;
    b->_shapeDirty = true;
    b->_frameVelocity = Vec3(0);
    _bodies.push_back(b);
    MarkSubtreeDirty(b);
    RememberPose(b);
}

void PhysicsWorld::RemoveBody(RigidBody* b) {
    if (!b->_inWorld) return;
    if (b == _frame) MoveFrame(nullptr);  // the others back to world space first
    ++_bodiesEpoch;
    btRigidBody& body = *b->_body;
    if (body.getWorldArrayIndex() >= 0) _bt->world.removeRigidBody(&body);
    b->_inWorld = false;
    b->_pendingVelocity = Vec3(0);
    b->_pendingAngularVelocity = Vec3(0);
    std::erase(_bodies, b);
    for (Collider* c : b->_colliders) {
        c->_owner = nullptr;
        c->_childIndex = -1;
        MarkDirty(c);
    }
    if (!b->_colliders.empty()) _attachedTidy = false;
    b->_colliders.clear();
    MarkSubtreeDirty(b);
}

void PhysicsWorld::ForgetBody(RigidBody* b) {
    RemoveBody(b);
    for (SpringJoint* j : _joints) {
        if (j->connectedBody == b) j->connectedBody = nullptr;
        if (j->_self == b) j->_self = nullptr;
    }
    b->_world = nullptr;
}

void PhysicsWorld::MarkSubtreeDirty(RigidBody* b) {
    for (Collider* c : b->gameObject()->GetComponentsInChildren<Collider>(true))
        if (c->_world == this) MarkDirty(c);
}

void PhysicsWorld::RebuildDirtyBodies() {
    for (RigidBody* b : _bodies)
        if (b->_shapeDirty) RebuildShape(b);
}

void PhysicsWorld::RebuildShape(RigidBody* b) {
    b->_shapeDirty = false;
    btRigidBody& body = *b->_body;
    if (body.getWorldArrayIndex() >= 0) _bt->world.removeRigidBody(&body);
    const auto& colliders = b->_colliders;
    auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(colliders.size()));
    btCollisionShape* shape = compound.get();
    const Collider* only = colliders.size() == 1 ? colliders[0] : nullptr;
    if (only && only->gameObject() == b->gameObject() && only->_offset == Vec3(0)) {
        shape = only->_shape.get();
        colliders[0]->_childIndex = 0;
    } else {
        FillCompound(b, *compound);
    }
    body.setCollisionShape(shape);
    b->_compound = std::move(compound);
    ApplySettings(b);
    InsertBody(b);
}

// Bullet's compound test walks every child of the compound for every body
// touching it, so a maze of 900 pieces is grouped into nested compounds of
// nearby pieces (cells of kCellSize); pieces larger than a cell stay at the
// top. Small bodies stay flat so that triggers can name the piece touched.
void PhysicsWorld::FillCompound(RigidBody* b, btCompoundShape& compound) {
    constexpr size_t kFlatLimit = 32;
    constexpr float kCellSize = 10;
    b->_groups.clear();
    const btTransform inverse = ObjectPose(b->transform()).inverse();
    const auto& colliders = b->_colliders;
    const bool flat = colliders.size() <= kFlatLimit;
    std::map<std::array<int, 3>, btCompoundShape*> cells;
    for (size_t i = 0; i < colliders.size(); ++i) {
        Collider* c = colliders[i];
        const btTransform pose = inverse * ColliderPose(c->transform(), c->_offset);
        c->_childIndex = flat ? static_cast<int>(i) : -1;
        btVector3 low, high;
        c->_shape->getAabb(pose, low, high);
        const btVector3 size = high - low;
        if (flat || size[size.maxAxis()] > kCellSize) {
            compound.addChildShape(pose, c->_shape.get());
            continue;
        }
        const btVector3 centre = (low + high) * 0.5f / kCellSize;
        const std::array<int, 3> key{static_cast<int>(std::floor(centre.x())),
                                     static_cast<int>(std::floor(centre.y())),
                                     static_cast<int>(std::floor(centre.z()))};
        btCompoundShape*& cell = cells[key];
        if (!cell) {
            b->_groups.push_back(std::make_unique<btCompoundShape>());
            cell = b->_groups.back().get();
        }
        cell->addChildShape(pose, c->_shape.get());
    }
    for (auto& group : b->_groups) compound.addChildShape(btTransform::getIdentity(), group.get());
}

void PhysicsWorld::ApplySettings(RigidBody* b) {
    btRigidBody& body = *b->_body;
    int flags = body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
    if (b->isKinematic) {
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        body.setMassProps(0, btVector3(0, 0, 0));
        body.setLinearVelocity(btVector3(0, 0, 0));
        body.setAngularVelocity(btVector3(0, 0, 0));
        body.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        btVector3 inertia(0, 0, 0);
        if (!b->_colliders.empty())
            body.getCollisionShape()->calculateLocalInertia(b->mass, inertia);
        body.setMassProps(b->mass, inertia);
        if (body.getActivationState() == DISABLE_DEACTIVATION)
            body.forceActivationState(ACTIVE_TAG);
        body.activate(true);
    }
    body.setCollisionFlags(flags);
    body.updateInertiaTensor();
    body.setDamping(b->drag, b->angularDrag);
    body.setFriction(b->friction);
    body.setRestitution(b->restitution);
    const int gravityFlag = BT_DISABLE_WORLD_GRAVITY;
    body.setFlags(b->useGravity ? body.getFlags() & ~gravityFlag : body.getFlags() | gravityFlag);
    body.setGravity(b->useGravity ? _bt->world.getGravity() : btVector3(0, 0, 0));
    btVector3 centre;
    btScalar radius = 0;
    if (!b->_colliders.empty()) body.getCollisionShape()->getBoundingSphere(centre, radius);
    body.setCcdMotionThreshold(b->continuousCollision ? radius : 0);
    body.setCcdSweptSphereRadius(b->continuousCollision ? radius * 0.9f : 0);
    if (b->_appliedKinematic != b->isKinematic) ++_bodiesEpoch;
    b->_appliedKinematic = b->isKinematic;
    b->_appliedMass = b->mass;
}

void PhysicsWorld::InsertBody(RigidBody* b) {
    btRigidBody& body = *b->_body;
    if (b == _frame && b->_colliders.empty()) return;  // nothing of it left to collide
    if (b->_appliedKinematic)
        _bt->world.addRigidBody(&body, kStaticGroup, kStaticMask);
    else
        _bt->world.addRigidBody(&body);
}

void PhysicsWorld::SyncBodies(float dt) {
    for (RigidBody* b : _bodies) {
        if (b->isKinematic != b->_appliedKinematic || b->mass != b->_appliedMass) {
            if (b->_body->getWorldArrayIndex() >= 0) _bt->world.removeRigidBody(b->_body.get());
            ApplySettings(b);
            InsertBody(b);
        }
        if (b == _frame) {
            b->_frameVelocity = Vec3(0);  // held at the origin of its own frame
            continue;
        }
        if (_frame && CarrierOf(b) == _frame)
            SyncRider(b);
        else
            SyncBody(b, dt);
    }
}

// A body riding on the frame is where Bullet has it unless it was moved
// relative to the frame (by hand, or just added).
void PhysicsWorld::SyncRider(RigidBody* b) {
    b->_frameVelocity = Vec3(0);
    const Transform* t = b->transform();
    const std::uint64_t v = t->VersionBelow(_frame->transform());
    if (v == b->_frameVersion) return;
    btRigidBody& body = *b->_body;
    const btTransform pose = ToSim(ObjectPose(t));
    body.setWorldTransform(pose);
    body.setInterpolationWorldTransform(pose);
    body.activate(true);
    b->_frameVersion = v;
    RememberPose(b);
}

void PhysicsWorld::SyncBody(RigidBody* b, float dt) {
    const Transform* t = b->transform();
    if (t->version() == b->_writtenVersion) {
        b->_frameVelocity = Vec3(0);
        return;
    }
    btRigidBody& body = *b->_body;
    const bool parentMoved = !b->_appliedKinematic && t->parent() &&
                             t->parent() == b->_writtenParent &&
                             t->localPosition() == b->_writtenLocalPosition &&
                             t->localRotation() == b->_writtenLocalRotation;
    if (parentMoved && !b->carriedByParent) {
        // Keeps its world pose; the write-back corrects the transform.
        body.activate(true);
        b->_frameVelocity = Vec3(0);
        return;
    }
    if (parentMoved)
        Carry(b, dt);
    else
        b->_frameVelocity = Vec3(0);
    const btTransform pose = ToSim(ObjectPose(t));
    body.setWorldTransform(pose);
    body.setInterpolationWorldTransform(pose);
    if (!b->_appliedKinematic) body.activate(true);
    RememberPose(b);
}

// The parent moved by dq about its origin since the last step. The body
// moves with it (the caller places it) and its velocity relative to the
// frame turns with it: in the frame, a pure turning gravity. frameInertia
// blends in what a body that kept its world velocity would have relative to
// the frame now: v_true = (v + u_old) - u_new, u being the frame's velocity
// at the body (omega x r plus the parent's own translation).
void PhysicsWorld::Carry(RigidBody* b, float dt) {
    btRigidBody& body = *b->_body;
    const Transform* parent = b->transform()->parent();
    const Quat rotation = parent->rotation();
    const Vec3 origin = parent->position();
    const Quat dq = rotation * glm::inverse(b->_parentRotation);
    if (origin == b->_parentPosition && std::abs(dq.w) >= 1 - 1e-7f) {
        b->_frameVelocity = Vec3(0);  // touched but not moved
        return;
    }
    const Vec3 oldVelocity = ToWorldAxes(FromBt(body.getLinearVelocity()));
    Vec3 v = dq * oldVelocity;
    const Vec3 omega = RotationRate(dq, dt);
    const Vec3 frameVelocity =
        glm::cross(omega, b->transform()->position() - origin) + (origin - b->_parentPosition) / dt;
    if (frameInertia > 0) {
        const Vec3 trueVelocity = oldVelocity + b->_frameVelocity - frameVelocity;
        v += frameInertia * (trueVelocity - v);
    }
    const float speed = glm::length(v);
    if (maxCarriedSpeed > 0 && speed > maxCarriedSpeed) v *= maxCarriedSpeed / speed;
    b->_frameVelocity = frameVelocity;
    body.setLinearVelocity(ToBt(ToSimAxes(v)));
    body.setAngularVelocity(ToBt(ToSimAxes(dq * ToWorldAxes(FromBt(body.getAngularVelocity())))));
}

void PhysicsWorld::RememberPose(RigidBody* b) {
    const Transform* t = b->transform();
    Transform* parent = t->parent();
    b->_writtenVersion = t->version();
    b->_writtenParent = parent;
    b->_writtenLocalPosition = t->localPosition();
    b->_writtenLocalRotation = t->localRotation();
    b->_parentPosition = parent ? parent->position() : Vec3(0);
    b->_parentRotation = parent ? parent->rotation() : Quat(1, 0, 0, 0);
}

void PhysicsWorld::WriteBack() {
    const Transform* cachedParent = nullptr;
    Mat4 toParent(1);
    Quat toParentRotation(1, 0, 0, 0);
    for (RigidBody* b : _bodies) {
        const btRigidBody& body = *b->_body;
        if (b->_appliedKinematic || !body.isActive()) continue;
        const btTransform pose = ToWorld(body.getWorldTransform());
        Vec3 position = FromBt(pose.getOrigin());
        Quat rotation = FromBt(pose.getRotation());
        Transform* t = b->transform();
        if (const Transform* parent = t->parent()) {
            if (parent != cachedParent) {
                cachedParent = parent;
                toParent = glm::inverse(parent->localToWorldMatrix());
                toParentRotation = glm::inverse(parent->rotation());
            }
            position = Vec3(toParent * glm::vec4(position, 1));
            rotation = toParentRotation * rotation;
        }
        t->SetLocalPositionAndRotation(position, rotation);
        RememberPose(b);
        if (_frame) b->_frameVersion = t->VersionBelow(_frame->transform());
    }
}

// ---- joints and triggers ----

void PhysicsWorld::AddJoint(SpringJoint* j) {
    j->_world = this;
    if (std::find(_joints.begin(), _joints.end(), j) == _joints.end()) _joints.push_back(j);
}

void PhysicsWorld::RemoveJoint(SpringJoint* j) { std::erase(_joints, j); }

void PhysicsWorld::UpdateTriggers() {
    const auto TriggerPair = [](Collider* trigger, Collider* other) {
        return TriggerTracker::Pair{trigger->_scanOrder, other->_scanOrder, trigger->_generation,
                                    other->_generation,  trigger,           other};
    };
    if (_triggers.overlapCount() == 0 && _triggerCount == 0) return;
    std::vector<TriggerTracker::Pair> now;
    btCollisionDispatcher& dispatcher = _bt->dispatcher;
    for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const btCollisionObject* a = m->getBody0();
        const btCollisionObject* b = m->getBody1();
        const bool aTrigger = IsTriggerObject(a), bTrigger = IsTriggerObject(b);
        if (!aTrigger && !bTrigger) continue;
        for (int k = 0; k < m->getNumContacts(); ++k) {
            const btManifoldPoint& p = m->getContactPoint(k);
            if (p.getDistance() > 0) continue;
            Collider* ca = ColliderOf(a, p.m_index0);
            Collider* cb = ColliderOf(b, p.m_index1);
            if (!ca || !cb) break;
            if (aTrigger) now.push_back(TriggerPair(ca, cb));
            if (bTrigger) now.push_back(TriggerPair(cb, ca));
            break;
        }
    }
    _triggers.Update(std::move(now));
}

}  // namespace engine
