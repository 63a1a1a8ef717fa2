/*
 * Runs a scene's objects and components through their life, from a named builder to destruction. A
 * new component waits in _pendingAwake, is awakened by FlushAwake, then goes through Enable, which
 * lists it as live and queues its Start. Frame and Tick call the live components in creation order
 * through ForLive. Disabling and destroying only mark things, so lists and pointers hold while
 * callbacks run; DestroyPending clears the lists and frees the objects at the end of the frame.
 */
#include "engine/scene/Scene.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>

namespace engine {

// Built on first use, so a builder registered during static initialisation finds the map ready.
static std::map<std::string, Scene::Builder>& Builders() {
    static std::map<std::string, Scene::Builder> builders;
    return builders;
}

namespace type_slots {

static std::vector<Match>& Slots() {
    static std::vector<Match> slots;
    return slots;
}

int Register(Match match) {
    Slots().push_back(match);
    // Components keep their slots in a 64-bit mask.
    if (Slots().size() > 64) std::abort();
    // The index doubles as the type's bit position in the components' masks.
    return static_cast<int>(Slots().size() - 1);
}

const std::vector<Match>& All() { return Slots(); }

}  // namespace type_slots

void Scene::RegisterBuilder(const std::string& name, Builder builder) {
    Builders()[name] = std::move(builder);
}

bool Scene::HasBuilder(const std::string& name) { return Builders().count(name) > 0; }

Scene::Scene(Clock* clock) : _clock(clock) {
    if (!_clock) {
        _ownClock = std::make_unique<Clock>();
        _clock = _ownClock.get();
    }
}

Scene::~Scene() { Clear(); }

SceneObject* Scene::CreateObject(const std::string& name, Transform* parent) {
    _objects.push_back(std::make_unique<SceneObject>(this, name));
    SceneObject* o = _objects.back().get();
    if (parent) o->transform()->SetParent(parent, false);
    return o;
}

SceneObject* Scene::Instantiate(const Template& t, Transform* parent) {
    if (!t) return nullptr;
    // While _building is above zero new components only queue, so none awakes before the whole
    // tree is built and parented. With nested calls the outermost one does the flush.
    ++_building;
    SceneObject* o = t.build(*this);
    if (o && parent) o->transform()->SetParent(parent, false);
    --_building;
    if (_building == 0) FlushAwake();
    return o;
}

void Scene::Destroy(SceneObject* object) {
    if (!object || object->destroyed()) return;
    // The subtree is gathered before any callback runs, since OnDisable and OnDestroy may change
    // the hierarchy.
    std::vector<SceneObject*> subtree;
    std::vector<SceneObject*> stack{object};
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        subtree.push_back(o);
        for (Transform* c : o->transform()->children()) stack.push_back(c->gameObject());
    }
    object->SetActive(false);
    for (SceneObject* o : subtree) {
        for (auto& c : o->_components) {
            Disable(c.get());
            // A component that never awoke gets no OnDestroy.
            if (c->_awakened && !c->_destroyed) c->OnDestroy();
            c->_destroyed = true;
        }
        o->_destroyed = true;
        o->_activeInHierarchy = false;
    }
    object->transform()->DetachFromParent();
    // Only the top object is queued, as RemoveObject finds its descendants again. Their memory
    // stays valid until DestroyPending.
    _pendingDestroy.push_back(object);
    _componentsDirty = true;
}

void Scene::RemoveObject(SceneObject* o) {
    std::vector<SceneObject*> subtree{o};
    // The list grows while it is walked, so this goes by index: push_back may move the elements.
    for (size_t i = 0; i < subtree.size(); ++i)
        for (Transform* c : subtree[i]->transform()->children()) subtree.push_back(c->gameObject());
    // Sorted by address so that one pass over _objects can look each one up by binary search.
    std::sort(subtree.begin(), subtree.end());
    std::erase_if(_objects, [&](const std::unique_ptr<SceneObject>& p) {
        return std::binary_search(subtree.begin(), subtree.end(), p.get());
    });
}

void Scene::TidyLiveList() {
    if (_liveSorted) return;
    std::erase_if(_liveList, [](Component* c) {
        const bool gone = !c->_live || c->_destroyed;
        if (gone) c->_inLive = false;
        return gone;
    });
    std::sort(_liveList.begin(), _liveList.end(),
              [](Component* a, Component* b) { return a->_seq < b->_seq; });
    _liveSorted = true;
}

// Calls one callback on every live, started component; components enabled
// during the pass wait for the next one.
template <class Call>
void Scene::ForLive(Call call) {
    TidyLiveList();
    // Callbacks may enable components, which appends to the list, so the walk goes by index up to
    // the length it began with. Disable leaves entries in place, so nothing shifts; the test of
    // _live skips them.
    const size_t n = _liveList.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = _liveList[i];
        if (c->_live && c->_started) call(c);
    }
}

// ---- live components by type ----

std::uint64_t Scene::TypeMask(Component* c) {
    const auto& slots = type_slots::All();
    // Each slot is tested once per component; a type registered later is tested on the next call,
    // from _slotsKnown on.
    for (auto s = c->_slotsKnown; s < slots.size(); ++s)
        if (slots[s](c)) c->_typeMask |= std::uint64_t{1} << s;
    c->_slotsKnown = static_cast<std::uint32_t>(slots.size());
    return c->_typeMask;
}

// The first walk of a type lists its live components once; from then on
// Enable adds to the list and the walks drop what was disabled.
Scene::TypeList& Scene::LiveOfType(int slot) const {
    const auto index = static_cast<size_t>(slot);
    if (index >= _types.size()) _types.resize(index + 1);
    if (!_types[index]) _types[index] = std::make_unique<TypeList>();
    TypeList& list = *_types[index];
    if (!list.built) {
        list.built = true;
        const std::uint64_t bit = std::uint64_t{1} << slot;
        for (Component* c : _components)
            if (c->_live && !c->_destroyed && (TypeMask(c) & bit)) {
                // _components is in creation order, so the new list starts out sorted.
                list.items.push_back(c);
                c->_listedMask |= bit;
            }
    } else if (!list.tidy && list.walking == 0) {
        // Put off while the list is being walked, because erasing and sorting would move items
        // under the walk.
        TidyTypeList(list, slot);
    }
    return list;
}

void Scene::TidyTypeList(TypeList& list, int slot) const {
    const std::uint64_t bit = std::uint64_t{1} << slot;
    std::erase_if(list.items, [bit](Component* c) {
        const bool gone = !c->_live || c->_destroyed;
        if (gone) c->_listedMask &= ~bit;
        return gone;
    });
    std::sort(list.items.begin(), list.items.end(),
              [](const Component* a, const Component* b) { return a->_seq < b->_seq; });
    list.tidy = true;
}

// Before destroyed components are freed: no list may point at them.
void Scene::TidyTypeLists() {
    // Disable marks untidy each list that holds the component, so a tidy list has no destroyed one
    // to drop.
    for (size_t s = 0; s < _types.size(); ++s)
        if (_types[s] && !_types[s]->tidy) TidyTypeList(*_types[s], static_cast<int>(s));
}

void Scene::ListLive(Component* c) {
    std::uint64_t todo = TypeMask(c) & ~c->_listedMask;
    while (todo) {
        const int slot = std::countr_zero(todo);
        todo &= todo - 1;
        const auto index = static_cast<size_t>(slot);
        // A list not built yet is skipped; its first walk will gather this component.
        if (index >= _types.size() || !_types[index] || !_types[index]->built) continue;
        TypeList& list = *_types[index];
        // An older component enabled late lands after newer ones, so the list needs sorting before
        // its next walk.
        if (!list.items.empty() && list.items.back()->_seq > c->_seq) list.tidy = false;
        list.items.push_back(c);
        c->_listedMask |= std::uint64_t{1} << slot;
    }
}

void Scene::DestroyPending() {
    if (_componentsDirty) {
        // Every list is cleared of destroyed components before RemoveObject frees them, because
        // tidying reads their flags.
        TidyTypeLists();
        _liveSorted = false;
        TidyLiveList();
        std::erase_if(_components, [](Component* c) { return c->_destroyed; });
        std::erase_if(_pendingAwake, [](Component* c) { return c->_destroyed; });
        std::erase_if(_pendingStart, [](Component* c) { return c->_destroyed; });
        _componentsDirty = false;
    }
    auto pending = std::move(_pendingDestroy);
    _pendingDestroy.clear();
    for (SceneObject* o : pending) RemoveObject(o);
}

SceneObject* Scene::FindWithTag(const std::string& tag) const {
    for (auto& o : _objects)
        if (o->tag == tag && o->activeInHierarchy()) return o.get();
    return nullptr;
}

std::vector<SceneObject*> Scene::FindAllWithTag(const std::string& tag) const {
    std::vector<SceneObject*> out;
    for (auto& o : _objects)
        if (o->tag == tag && o->activeInHierarchy()) out.push_back(o.get());
    return out;
}

SceneObject* Scene::Find(const std::string& name) const {
    for (auto& o : _objects)
        if (o->name == name && o->activeInHierarchy()) return o.get();
    return nullptr;
}

void Scene::Load(const std::string& name) {
    Clear();
    _begun = false;
    _name = name;
    auto it = Builders().find(name);
    // An unknown name leaves an empty scene that still carries the name, as the old content is
    // already cleared.
    if (it == Builders().end()) return;
    ++_building;
    it->second(*this);
    --_building;
    FlushAwake();
}

void Scene::Clear() {
    _sequences.StopEverything();
    // Roots are collected first because Destroy runs callbacks that may add to _objects.
    std::vector<SceneObject*> roots;
    for (auto& o : _objects)
        if (!o->transform()->parent() && !o->destroyed()) roots.push_back(o.get());
    for (SceneObject* r : roots) Destroy(r);
    _pendingDestroy.clear();
    _objects.clear();
    _components.clear();
    // Only the items go: a list stays built, so ListLive fills it as the next scene's components
    // are enabled.
    for (auto& list : _types)
        if (list) list->items.clear();
    _liveList.clear();
    _liveSorted = true;
    _pendingAwake.clear();
    _pendingStart.clear();
    _componentsDirty = false;
    _accumulator = 0;
}

void Scene::OnComponentAdded(Component* c) {
    c->_seq = _nextSeq++;
    _components.push_back(c);
    _pendingAwake.push_back(c);
    // Outside a build the component awakes within this call.
    if (_building == 0) FlushAwake();
}

void Scene::FlushAwake() {
    while (!_pendingAwake.empty()) {
        // The queue is moved out because Awake and OnEnable may add to it; the outer loop picks up
        // what they add. The whole batch awakes before any of it is enabled.
        auto batch = std::move(_pendingAwake);
        _pendingAwake.clear();
        for (Component* c : batch) {
            // A component on an inactive object leaves the queue here and awakes through
            // OnObjectActivated. One queued twice awakes once.
            if (c->_destroyed || c->_awakened || !c->_object->activeInHierarchy()) continue;
            c->_awakened = true;
            c->Awake();
        }
        for (Component* c : batch)
            if (c->_awakened && c->_enabled && c->_object->activeInHierarchy()) Enable(c);
    }
}

void Scene::OnObjectActivated(SceneObject* o) {
    for (auto& cp : o->_components) {
        Component* c = cp.get();
        if (c->_destroyed) continue;
        if (!c->_awakened) {
            if (_building > 0) {
                _pendingAwake.push_back(c);
                continue;
            }
            c->_awakened = true;
            c->Awake();
            if (!o->activeInHierarchy()) return;  // Awake turned it off again
        }
        if (c->_enabled) Enable(c);
    }
}

void Scene::OnObjectDeactivated(SceneObject* o) {
    for (auto& c : o->_components) Disable(c.get());
}

void Scene::Enable(Component* c) {
    if (c->_live || c->_destroyed) return;
    c->_live = true;
    // A component disabled and enabled again before the next tidy is still in the list; a second
    // entry would get every callback twice.
    if (!c->_inLive) {
        c->_inLive = true;
        _liveList.push_back(c);
        _liveSorted = false;
    }
    ListLive(c);
    c->OnEnable();
    if (!c->_started && !c->_startQueued) {
        c->_startQueued = true;
        _pendingStart.push_back(c);
    }
}

void Scene::Disable(Component* c) {
    if (!c->_live) return;
    c->_live = false;
    _liveSorted = false;
    // Visits the set bits of _listedMask, one per list holding the component, and marks those
    // lists for tidying.
    for (std::uint64_t listed = c->_listedMask; listed; listed &= listed - 1)
        _types[static_cast<size_t>(std::countr_zero(listed))]->tidy = false;
    _sequences.StopAll(c);
    c->OnDisable();
}

void Scene::RunStarts() {
    while (!_pendingStart.empty()) {
        // Starts queued by a Start run in the next round of this loop, not in a later frame.
        auto batch = std::move(_pendingStart);
        _pendingStart.clear();
        for (Component* c : batch) {
            c->_startQueued = false;
            if (c->_destroyed || c->_started) continue;
            if (!c->_live) continue;  // queued again when it is next enabled
            c->_started = true;
            c->Start();
        }
    }
}

void Scene::AfterFixedStep(std::function<void()> call) {
    // During FixedUpdate and the physics step the call is held back; at other times it runs at
    // once.
    if (_inFixedStep)
        _afterStep.push_back(std::move(call));
    else
        call();
}

void Scene::RunAfterStep() {
    // A call may ask for more; those run at once (the step is over).
    std::vector<std::function<void()>> calls;
    calls.swap(_afterStep);
    for (auto& call : calls) call();
}

int Scene::MaxFixedStepsPerFrame() const {
    // Rounding keeps a quotient just under a whole number from losing a step; at least one step is
    // allowed.
    return std::max(1, static_cast<int>(std::lround(maxCatchUpTime / fixedDeltaTime)));
}

int Scene::StepsFor(float dt) {
    _accumulator += Clock::FrameTime(dt);
    const int maxSteps = MaxFixedStepsPerFrame();
    int steps = 0;
    // The tolerance absorbs rounding error, so a step's worth of time that sums to slightly less
    // still counts. With a step of 0.02 and 0.05 accumulated, two steps run, if the cap allows,
    // and 0.01 carries over.
    while (_accumulator + 1e-7 >= fixedDeltaTime) {
        if (steps == maxSteps) {
            _accumulator = 0;  // the time not caught up is let go
            break;
        }
        _accumulator -= fixedDeltaTime;
        ++steps;
    }
    return steps;
}

void Scene::FixedStep() {
    _clock->BeginFixedStep(fixedDeltaTime);
    _inFixedStep = true;
    ForLive([](Component* c) { c->FixedUpdate(); });
    if (_physics) _physics->Step(fixedDeltaTime);
    // Cleared before RunAfterStep, so that a call made from there runs directly instead of
    // queueing for the next step.
    _inFixedStep = false;
    RunAfterStep();
    _clock->EndFixedStep();
}

void Scene::FrameCalls() {
    ForLive([](Component* c) { c->Update(); });
    // Sequences resume between Update and LateUpdate, so LateUpdate sees what they changed this
    // frame.
    _sequences.Resume(_clock->frameCount(), _clock->time());
    ForLive([](Component* c) { c->LateUpdate(); });
    DestroyPending();
    // A requested load waits until the callbacks are over, since Clear frees the components they
    // run on.
    if (!_pendingLoad.empty()) {
        const std::string next = std::move(_pendingLoad);
        // Emptied before Load, so the same scene is not loaded again next frame and a request made
        // during the load is kept.
        _pendingLoad.clear();
        Load(next);
    }
}

void Scene::Frame(float dt) {
    _clock->AdvanceFrame(dt);
    _sequences.SetNow(_clock->frameCount(), _clock->time());
    FlushAwake();
    RunStarts();
    _begun = true;
    const int steps = StepsFor(dt);
    for (int i = 0; i < steps; ++i) FixedStep();
    // Components enabled during the fixed steps get their Start before their first Update.
    RunStarts();
    FrameCalls();
}

// Runs exactly one fixed step and one round of frame calls, leaving the accumulator alone, whereas
// Frame may run no step or several.
void Scene::Tick() {
    _clock->BeginTick(fixedDeltaTime);
    _sequences.SetNow(_clock->frameCount(), _clock->time());
    FlushAwake();
    RunStarts();
    _begun = true;
    FixedStep();
    RunStarts();
    FrameCalls();
}

}  // namespace engine
