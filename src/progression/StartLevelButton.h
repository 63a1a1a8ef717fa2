#pragma once
// The button on the map's current node: a click starts the level; while the
// finger is down the node's plate is grey. Sits on an object with a button
// widget.
#include "engine/scene/Component.h"

class MapFeature;

class StartLevelButton : public engine::Component {
public:
    MapFeature* mapFeature = nullptr;

    // Registers the click, pointer-down and pointer-up listeners.
    void Start() override;
};
