/*
 * Holds the object to be drawn and the two materials Init chooses between, so they are assigned
 * before it runs.
 */
#pragma once
// A filled triangle or hexagon cell.
#include <memory>

#include "common/IPoolable.h"
#include "engine/scene/Material.h"
#include "engine/scene/SceneObject.h"

class FillElement : public IPoolable {
public:
    // Init does nothing while this is null.
    engine::SceneObject* target = nullptr;
    std::shared_ptr<engine::Material> oldMaterial;
    std::shared_ptr<engine::Material> newMaterial;

    void Init();
    bool CanRemove() override { return false; }
};
