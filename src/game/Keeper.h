#pragma once
// The central column that holds a level's mazes.
#include "engine/scene/SceneObject.h"

class Keeper : public engine::Component {
public:
    engine::SceneObject* bottomCube = nullptr;

    // Puts the column's bottom piece just below the lowest point it must reach.
    void SetDepth(float value) {
        if (bottomCube) bottomCube->transform()->SetLocalPosition({0, -2 - value, 0});
    }
};
