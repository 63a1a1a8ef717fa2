#pragma once
// Opens the level map. Sits on an object with a button widget.
#include "engine/scene/Component.h"

class GameSystem;

class MapButton : public engine::Component {
public:
    GameSystem* gameSystem = nullptr;

    // Registers the click listener.
    void Start() override;
};
