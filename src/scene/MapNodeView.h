#pragma once
// Scene glue for the level map: the interface parts of a 3D map node (its
// number, tick and connector) follow the node on screen, and the map's list
// takes its drags from the pointer.
#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"

class MapScroll;

// On a node's root: keeps `label` (an interface element laid out from the
// bottom-left of its canvas) over the node and shown while the node is.
class MapNodeLabel : public engine::Component {
public:
    engine::SceneObject* label = nullptr;
    engine::Camera* camera = nullptr;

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
