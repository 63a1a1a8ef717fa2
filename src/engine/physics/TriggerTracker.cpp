/*
 * Keeps the sorted set of current overlaps and compares it with each new one, telling the
 * components on both objects what began or ended. Callbacks may call back into the tracker, so the
 * stored set is always changed before anyone is notified.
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
    // Loops over a copy, so a callback that adds a component does not disturb the iteration.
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
    // The set differences and the binary search in Holds need sorted input, and a duplicate would
    // be announced twice. Generations are part of the comparison: the same two colliders with a
    // generation gone from 3 to 4 give an exit and then an enter.
    std::sort(now.begin(), now.end());
    now.erase(std::unique(now.begin(), now.end()), now.end());
    std::vector<Pair> exits, enters;
    std::set_difference(_pairs.begin(), _pairs.end(), now.begin(), now.end(),
                        std::back_inserter(exits));
    std::set_difference(now.begin(), now.end(), _pairs.begin(), _pairs.end(),
                        std::back_inserter(enters));
    _pairs = std::move(now);
    for (const Pair& p : exits) {
        NotifyExit(p.trigger, p.other);
        NotifyExit(p.other, p.trigger);
    }
    // A callback may have ended an overlap that is still to be announced.
    for (const Pair& p : enters) {
        if (!Holds(p)) continue;
        NotifyEnter(p.trigger, p.other);
        NotifyEnter(p.other, p.trigger);
    }
}

void TriggerTracker::Forget(Collider* c) {
    std::vector<Pair> gone;
    std::erase_if(_pairs, [&](const Pair& p) {
        const bool involved = p.trigger == c || p.other == c;
        if (involved) gone.push_back(p);
        return involved;
    });
    // The pairs are already removed, so Holds denies them to an Update still announcing enters.
    // The side that stays is notified, with c as the other.
    for (const Pair& p : gone)
        NotifyExit(p.trigger == c ? p.other : p.trigger, p.trigger == c ? p.trigger : p.other);
}

}  // namespace engine
