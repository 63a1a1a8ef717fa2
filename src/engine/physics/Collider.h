#pragma once
// Base of the collision shapes.
//
// A collider belongs to the body on its own object, else to the body of the
// nearest ancestor, so the colliders under one body form one compound shape
// (a maze of a thousand pieces is one body). With no body above it a collider
// is static: it stays where its object is and follows it when moved.
//
// The component's enabled flag and `isTrigger` take effect at the next step.
// A trigger never pushes; it reports dynamic bodies entering and leaving it
// to the components of both objects (OnTriggerEnter / OnTriggerExit). Every
// enter is matched by exactly one exit: turning the trigger solid, disabling
// either collider, deactivating, re-parenting or destroying either object
// ends the overlap with one exit (re-parenting starts a new overlap at the
// next step if the two still touch). The collider reported for a body of
// more than 32 pieces is its first one: such bodies are stored as nested
// groups of nearby pieces, which Bullet does not name in its contacts.
#include <cstdint>
#include <memory>

#include "engine/scene/Component.h"
#include "engine/scene/Math.h"

class btCollisionShape;
class btCollisionObject;

namespace engine {

class RigidBody;
class PhysicsWorld;

class Collider : public Component {
public:
    Collider();
    ~Collider() override;

    bool isTrigger = false;

    // The body whose shape holds this collider; nullptr for a static
    // collider, a trigger, or one not in a world.
    RigidBody* attachedBody() const { return _owner; }

    // Rebuilds the shape at the next step; call after changing size fields.
    // A change of the object's world scale is picked up by itself.
    void Refresh();

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnTransformParentChanged() override;

protected:
    struct Shape {
        std::unique_ptr<btCollisionShape> shape;
        Vec3 offset{0};  // of the shape's centre from the object's origin, scaled
    };
    // The shape in the object's frame, with the object's world scale applied.
    virtual Shape CreateShape(const Vec3& worldScale) const = 0;

private:
    friend class PhysicsWorld;
    PhysicsWorld* _world = nullptr;
    std::unique_ptr<btCollisionShape> _shape;
    std::unique_ptr<btCollisionObject> _standalone;  // static or trigger
    Vec3 _offset{0};
    Vec3 _scale{0};
    RigidBody* _owner = nullptr;
    int _childIndex = -1;
    bool _appliedTrigger = false;
    bool _dirty = false;
    std::uint64_t _seenVersion = 0;
    std::uint64_t _relativeVersion = 0;  // own version below the owner's transform
    std::uint64_t _scanOrder = 0;        // registration order: the scan's order
    bool _scanned = false;               // in the world's list of attached colliders
    unsigned _generation = 0;            // bumped when re-parented: overlaps restart
};

}  // namespace engine
