/*
 * Turns each step's list of overlapping pairs into enter and exit callbacks on the components of
 * both colliders' objects. Update compares the new sorted list with _pairs, stores it, then
 * announces exits before enters. A callback may call Forget in the middle of this, so _pairs,
 * _enters and _nextEnter together tell which enters are still due.
 */
#include "engine/physics/TriggerTracker.h"

#include <algorithm>
#include <iterator>

#include "engine/physics/Collider.h"
#include "engine/scene/SceneObject.h"

namespace engine {

namespace {
template <class Fn>
void ForComponents(Collider* self, Fn fn) {
    SceneObject* o = self->gameObject();
    if (!o || o->destroyed()) return;
    // The pointers are copied first, so a callback that adds a component does not disturb the
    // loop; the new one is not called.
    std::vector<Component*> components;
    for (auto& c : o->components()) components.push_back(c.get());
    for (Component* c : components) fn(c);
}
}  // namespace

void TriggerTracker::NotifyEnter(Collider* self, Collider* other) {
    ForComponents(self, [&](Component* c) { c->OnTriggerEnter(other); });
}

void TriggerTracker::NotifyExit(Collider* self, Collider* other) {
    ForComponents(self, [&](Component* c) { c->OnTriggerExit(other); });
}

bool TriggerTracker::Holds(const Pair& p) const {
    return std::binary_search(_pairs.begin(), _pairs.end(), p);
}

void TriggerTracker::Update(std::vector<Pair> now) {
    std::sort(now.begin(), now.end());
    now.erase(std::unique(now.begin(), now.end()), now.end());
    std::vector<Pair> exits;
    _enters.clear();
    _nextEnter = 0;
    // With old pairs {A, B} and new pairs {B, C}, exits gets A and _enters gets C; both inputs
    // must be sorted.
    std::set_difference(_pairs.begin(), _pairs.end(), now.begin(), now.end(),
                        std::back_inserter(exits));
    std::set_difference(now.begin(), now.end(), _pairs.begin(), _pairs.end(),
                        std::back_inserter(_enters));
    _pairs = std::move(now);
    for (const Pair& p : exits) {
        NotifyExit(p.trigger, p.other);
        NotifyExit(p.other, p.trigger);
    }
    // A callback may have ended an overlap that is still to be announced.
    while (_nextEnter < _enters.size()) {
        // The index moves on before the callbacks, so a Forget made from one finds this pair
        // announced and sends its exit.
        const Pair p = _enters[_nextEnter++];
        if (!Holds(p)) continue;
        NotifyEnter(p.trigger, p.other);
        NotifyEnter(p.other, p.trigger);
    }
    _enters.clear();
    _nextEnter = 0;
}

bool TriggerTracker::Announced(const Pair& p) const {
    return !std::binary_search(_enters.begin() + static_cast<std::ptrdiff_t>(_nextEnter),
                               _enters.end(), p);
}

void TriggerTracker::Forget(Collider* c) {
    std::vector<Pair> gone;
    std::erase_if(_pairs, [&](const Pair& p) {
        const bool involved = p.trigger == c || p.other == c;
        if (involved) gone.push_back(p);
        return involved;
    });
    // Notified only after the erase, because a callback may change _pairs.
    for (const Pair& p : gone)
        if (Announced(p))
            NotifyExit(p.trigger == c ? p.other : p.trigger, p.trigger == c ? p.trigger : p.other);
}

}  // namespace engine
