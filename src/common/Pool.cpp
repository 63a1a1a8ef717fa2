/*
 * Makes the copies once in Awake, then passes each piece between two lists: GetPart activates one
 * and moves it to the used list, and TakeBack, reached from Init or Update, parks it again under
 * the pool.
 */
#include "common/Pool.h"

#include <cstdio>

void Pool::Awake() {
    // A repeated Awake must not clear the lists: pieces in use would be forgotten and a second set
    // made.
    if (_made) return;
    _made = true;
    available.clear();
    used.clear();
    for (int i = 0; i < size; ++i) {
        engine::SceneObject* copy = scene().Instantiate(poolPart, transform());
        if (!copy) break;
        IPoolable* part = copy->GetComponent<IPoolable>();
        if (!part) {
            std::fprintf(stderr, "pool %s: template %s has no poolable piece\n",
                         gameObject()->name.c_str(), poolPart.name.c_str());
            scene().Destroy(copy);
            break;
        }
        // Active once so that the copy's creation-time set-up runs, then parked.
        copy->SetActive(true);
        copy->SetActive(false);
        available.push_back(part);
    }
}

void Pool::TakeBack(IPoolable* part) {
    part->gameObject()->SetActive(false);
    part->transform()->SetParent(transform(), true);
    available.push_back(part);
}

void Pool::Init() {
    auto taken = std::move(used);
    used.clear();
    for (IPoolable* part : taken) TakeBack(part);
}

IPoolable* Pool::GetPart() {
    if (available.empty()) return nullptr;
    IPoolable* part = available.front();
    available.pop_front();
    part->gameObject()->SetActive(true);
    used.push_back(part);
    return part;
}

void Pool::Update() {
    std::vector<IPoolable*> stillUsed;
    stillUsed.reserve(used.size());
    // CanRemove() may call GetPart, which appends to the used list; looping over a list moved
    // aside keeps that append from invalidating the iteration. Pieces still in use keep their
    // order.
    auto current = std::move(used);
    used.clear();
    for (IPoolable* part : current) {
        if (part->CanRemove())
            TakeBack(part);
        else
            stillUsed.push_back(part);
    }
    // Pieces handed out by a CanRemove() callback are kept too.
    stillUsed.insert(stillUsed.end(), used.begin(), used.end());
    used = std::move(stillUsed);
}
