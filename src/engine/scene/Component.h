#pragma once
// Base of every behaviour attached to a scene object.
//
// The scene calls, in this order over an object's life:
//   Awake      once, when the object is first active in the hierarchy (scene
//              objects built by the scene builder are all awakened before any
//              of them starts);
//   OnEnable   each time it becomes active and enabled;
//   Start      once, before its first fixed step or frame;
//   FixedUpdate every 0.02 s step, Update every frame, LateUpdate after the
//              frame's sequences;
//   OnTriggerEnter / OnTriggerExit from physics;
//   OnDisable  each time it stops being active and enabled (its sequences stop);
//   OnDestroy  once, when destroyed.
#include <cstdint>
#include <string>

namespace engine {

class SceneObject;
class Transform;
class Scene;
class Collider;
class Sequence;

class Component {
public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    SceneObject* gameObject() const { return _object; }
    Transform* transform() const;
    Scene& scene() const;

    bool enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    // Enabled and on an object that is active in the hierarchy.
    bool isActiveAndEnabled() const;

    // Runs the sequence at once up to its first wait; it then resumes from
    // the scene's frame loop until it ends or is stopped.
    void StartSequence(Sequence sequence);
    void StopAllSequences();

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider* /*other*/) {}
    virtual void OnTriggerExit(Collider* /*other*/) {}
    virtual void OnTransformParentChanged() {}

private:
    friend class SceneObject;
    friend class Scene;
    SceneObject* _object = nullptr;
    bool _enabled = true;
    bool _awakened = false;
    bool _started = false;
    bool _startQueued = false;
    bool _live = false;  // OnEnable delivered and OnDisable not yet
    bool _destroyed = false;
    bool _inLive = false;    // listed in the scene's live list
    std::uint64_t _seq = 0;  // creation order: the order of the frame's calls
    // Scene type lists (see Scene::ForEach): the slots this component's type
    // matches, worked out for the first _slotsKnown slots, and the lists
    // that hold it now.
    std::uint64_t _typeMask = 0;
    std::uint64_t _listedMask = 0;
    std::uint32_t _slotsKnown = 0;
};

}  // namespace engine
