#pragma once
// Overlaps between triggers and other colliders, compared step to step:
// pairs that appear are entered, pairs that vanish are left.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class Collider;

class TriggerTracker {
public:
    // Ordered by the colliders' registration order, never by address: the
    // notifications then come in the same order in every process.
    struct Pair {
        std::uint64_t triggerOrder;
        std::uint64_t otherOrder;
        unsigned triggerGeneration;
        unsigned otherGeneration;
        Collider* trigger;
        Collider* other;
        auto operator<=>(const Pair&) const = default;
    };

    // Replaces the overlaps by `now` (any order, duplicates allowed) and
    // notifies the exits first, then the enters.
    void Update(std::vector<Pair> now);
    // Ends the overlaps of a collider that is going away, at once; only the
    // other side is notified.
    void Forget(Collider* c);
    std::size_t overlapCount() const { return _pairs.size(); }

    static void NotifyEnter(Collider* self, Collider* other);
    static void NotifyExit(Collider* self, Collider* other);

private:
    bool Holds(const Pair& p) const;
    bool Announced(const Pair& p) const;
    std::vector<Pair> _pairs;  // sorted
    // The enters of the current Update (sorted), announced up to _nextEnter:
    // a pair that ends before its enter is announced is neither entered nor left.
    std::vector<Pair> _enters;
    std::size_t _nextEnter = 0;
};

}  // namespace engine
