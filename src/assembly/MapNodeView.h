#pragma once
// Scene glue for the level map: the interface parts of a 3D map node (its
// number, tick and connector) follow the node on screen, and the map's list
// takes its drags from the pointer.
#include <vector>

#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"

class MapScroll;

// On a node's root: keeps `label` (an interface element laid out from the
// bottom-left of its canvas) over the node and shown while the node is.
class MapNodeLabel : public engine::Component {
public:
    engine::SceneObject* label = nullptr;
    engine::Camera* camera = nullptr;
    // The node's plate (radius 0.66 world units at scale 1) and the parts of
    // the label placed beside it, on the side away from the map's middle.
    engine::Transform* plate = nullptr;
    std::vector<engine::Transform*> beside;
    // Interface units per world unit the label was laid out for; the label is
    // scaled to what the camera shows at this screen.
    float unitsPerWorldUnit = 1;

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
};

// On the map view: turns the pointer into drags of the map's list, except
// when a press starts on a button.
class MapDragInput : public engine::Component {
public:
    MapScroll* scroll = nullptr;
    void Update() override;

private:
    bool _dragging = false;
};
