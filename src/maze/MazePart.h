#pragma once
// A wall piece of a maze: a unit box with a box collider, scaled to size.
#include <memory>

#include "common/IPoolable.h"
#include "engine/scene/Material.h"

class MazePart : public IPoolable {
public:
    std::shared_ptr<engine::Material> oldMaterial;
    std::shared_ptr<engine::Material> newMaterial;

    // Material by style and the current maze colour.
    void Init();
    bool CanRemove() override { return false; }
};
