#pragma once
// The scene: owns every scene object, runs the frame loop, finds objects by
// tag, instantiates templates and reloads itself by name.
//
// One frame (Frame):
//   pending Awakes and Starts; as many fixed steps (fixedDeltaTime) as the accumulated
//   time asks, at most maxCatchUpTime of them (FixedUpdate of all, then the
//   physics step with its trigger notifications); Starts of objects activated meanwhile; Update;
//   sequences whose wait is over; LateUpdate; deferred destruction and scene reload.
// The game runs Tick instead: the same calls, one fixed step each (see StepsFor).
// Input is read by the caller before Frame and drawing happens after it.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/Clock.h"
#include "engine/scene/SceneObject.h"
#include "engine/sequence/SequenceRunner.h"

namespace engine {

class Scene;

namespace type_slots {
// Every component type that Scene::ForEach is asked about gets a slot, the
// same in every scene, with the test that tells whether a component is one.
using Match = bool (*)(const Component*);
int Register(Match match);
const std::vector<Match>& All();
template <class T>
int Of() {
    static const int slot =
        Register([](const Component* c) { return dynamic_cast<const T*>(c) != nullptr; });
    return slot;
}
}  // namespace type_slots

// Builds a fresh copy of a piece of scene; the copy's root is returned.
struct Template {
    std::string name;
    std::function<SceneObject*(Scene&)> build;
    explicit operator bool() const { return static_cast<bool>(build); }
};

// A part of the engine stepped with the fixed step (physics).
class FixedStepSystem {
public:
    virtual ~FixedStepSystem() = default;
    virtual void Step(float dt) = 0;
};

// Global drawing settings that the game writes (shadow distance, fog, sky).
struct Material;
struct RenderSettings {
    float shadowDistance = 100;
    bool fog = false;
    Rgba fogColor{0.5f, 0.5f, 0.5f, 1};
    float fogStartDistance = 0;
    float fogEndDistance = 300;
    std::shared_ptr<Material> skybox;
    Rgba ambientLight{0.45f, 0.45f, 0.5f, 1};
};

class Scene {
public:
    using Builder = std::function<void(Scene&)>;

    explicit Scene(Clock* clock = nullptr);
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    ~Scene();

    Clock& clock() { return *_clock; }
    SequenceRunner& sequences() { return _sequences; }
    RenderSettings renderSettings;
    float fixedDeltaTime = 0.02f;
    // Catching up is capped: a slow frame runs at most maxCatchUpTime of
    // fixed steps and drops the rest of its time, so game time slips behind
    // the wall clock instead of the next frame inheriting more steps (and
    // being slower still). The cap is in time, not steps, so that a shorter
    // step keeps the same rule: 0.05 s covers frames down to 20 per second.
    float maxCatchUpTime = 0.05f;
    int MaxFixedStepsPerFrame() const;
    // Frame rate the game asks for (-1: platform default).
    int targetFrameRate = -1;

    // The physics world, if any; stepped after each round of FixedUpdate.
    void SetPhysics(FixedStepSystem* physics) { _physics = physics; }
    FixedStepSystem* physics() const { return _physics; }
    // Runs call once the current fixed step (its physics and triggers
    // included) is over, in the order asked; outside a fixed step, at once.
    // What a step reports then reaches its listeners with the world at rest.
    void AfterFixedStep(std::function<void()> call);

    SceneObject* CreateObject(const std::string& name, Transform* parent = nullptr);
    // Copy of a template placed under parent with the template's local values.
    SceneObject* Instantiate(const Template& t, Transform* parent = nullptr);
    // Deactivates now, frees at the end of the frame (children included).
    void Destroy(SceneObject* object);

    SceneObject* FindWithTag(const std::string& tag) const;
    std::vector<SceneObject*> FindAllWithTag(const std::string& tag) const;
    SceneObject* Find(const std::string& name) const;
    template <class T>
    T* FindObjectOfType() const {
        for (auto& o : _objects)
            if (!o->destroyed() && o->activeInHierarchy())
                if (T* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    // Calls fn on every live component (enabled, on an active object) that is
    // a T, in creation order. Each type asked about keeps its own list of live
    // components, so a walk touches only those; components enabled during
    // the walk wait for the next one.
    template <class T, class Fn>
    void ForEach(Fn&& fn) const {
        TypeList& list = LiveOfType(type_slots::Of<T>());
        ++list.walking;
        const size_t n = list.items.size();
        for (size_t i = 0; i < n; ++i) {
            Component* c = list.items[i];
            if (c->_live) fn(*static_cast<T*>(c));
        }
        --list.walking;
    }
    const std::vector<Component*>& components() const { return _components; }
    size_t objectCount() const { return _objects.size(); }

    // Scene builders by name; Load runs one at once, LoadScene at the end of
    // the current frame (from inside game code).
    static void RegisterBuilder(const std::string& name, Builder builder);
    static bool HasBuilder(const std::string& name);
    void Load(const std::string& name);
    void LoadScene(const std::string& name) { _pendingLoad = name; }
    const std::string& name() const { return _name; }
    void Clear();
    // False from a Load until a step has started what it built: such a scene
    // is as its builder left it, not yet as the game shows it.
    bool begun() const { return _begun; }

    // One display frame of dt seconds: its fixed steps, then one Update
    // (tests and tools that step a scene by hand).
    void Frame(float dt);
    // The game's loop: dt seconds of display time ask for this many ticks
    // (at most maxCatchUpTime of them; the rest is let go). A tick is a whole
    // frame of game logic of one fixed step: Starts, FixedUpdate, physics,
    // Update, sequences, LateUpdate. The clock's frame time is the step, so
    // every rule reads the same game time whatever the display's frame rate,
    // and a slow display frame changes no outcome.
    int StepsFor(float dt);
    void Tick();
    // Calls pending Awake and OnEnable; done by Frame, Instantiate and Load.
    void FlushAwake();

    // Called by SceneObject and Component.
    void OnComponentAdded(Component* c);
    void OnObjectActivated(SceneObject* o);
    void OnObjectDeactivated(SceneObject* o);
    void Enable(Component* c);
    void Disable(Component* c);

private:
    struct TypeList {
        std::vector<Component*> items;  // live when last tidied, creation order
        bool built = false;
        bool tidy = true;
        int walking = 0;
    };
    TypeList& LiveOfType(int slot) const;
    void TidyTypeList(TypeList& list, int slot) const;
    void TidyTypeLists();
    static std::uint64_t TypeMask(Component* c);
    void ListLive(Component* c);

    void RunStarts();
    void FixedStep();
    void FrameCalls();
    void TidyLiveList();
    template <class Call>
    void ForLive(Call call);
    void RunAfterStep();
    void DestroyPending();
    void RemoveObject(SceneObject* o);

    Clock* _clock;
    std::unique_ptr<Clock> _ownClock;
    SequenceRunner _sequences;
    FixedStepSystem* _physics = nullptr;
    std::vector<std::unique_ptr<SceneObject>> _objects;
    std::vector<Component*> _components;
    // Components that are live, in creation order; only these get frame calls.
    std::vector<Component*> _liveList;
    bool _liveSorted = true;
    std::uint64_t _nextSeq = 0;
    std::vector<Component*> _pendingAwake;
    bool _inFixedStep = false;
    std::vector<std::function<void()>> _afterStep;
    std::vector<Component*> _pendingStart;
    std::vector<SceneObject*> _pendingDestroy;
    int _building = 0;
    double _accumulator = 0;
    std::string _name;
    std::string _pendingLoad;
    bool _begun = false;
    bool _componentsDirty = false;
    // Live components by type slot, built on the first walk of that type.
    mutable std::vector<std::unique_ptr<TypeList>> _types;
};

}  // namespace engine
