#pragma once
// Owns every copy of one template. All copies are made when the pool is
// created; they are handed out oldest-available first and come back to the
// end of the line, through Init (all at once) or, every frame, one by one as
// their CanRemove() turns true. An exhausted pool hands out nothing.
#include <deque>
#include <vector>

#include "common/IPoolable.h"
#include "engine/scene/Scene.h"

class Pool : public engine::Component {
public:
    engine::Template poolPart;  // its root carries an IPoolable
    int size = 0;

    std::deque<IPoolable*> available;
    std::vector<IPoolable*> used;

    void Awake() override;
    void Update() override;

    void Init();
    IPoolable* GetPart();

    template <class T>
    T* Get() {
        IPoolable* p = GetPart();
        return p ? static_cast<T*>(p) : nullptr;
    }

private:
    void TakeBack(IPoolable* part);
    bool _made = false;
};
