#pragma once
// On the map's Play button: keeps it on the current level's node, just
// under its plate, so it scrolls with the map and never lies over another
// node.
#include "engine/render/Camera.h"
#include "engine/scene/Component.h"

class MapFeature;

class MapPlayPlacement : public engine::Component {
public:
    MapFeature* map = nullptr;
    engine::Camera* camera = nullptr;
    // World units between the plate's lower edge (radius 0.66 at scale 1)
    // and the button's centre.
    float gap = 0.36f;

    void LateUpdate() override;
};
