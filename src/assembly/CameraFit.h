#pragma once
// On the main camera: shows at least the world a 9:16 screen shows, the
// width on a taller phone and the height on a wider tablet, as the interface
// keeps its reference size on both. While a level is on screen it also backs
// off far enough that the current maze, turned any way, stays on the screen
// and between the interface's top and bottom rows.
#include "engine/render/Camera.h"

class Maze;

class CameraFit : public engine::Component {
public:
    // Vertical field of view at the 9:16 reference shape.
    float referenceFieldOfView = 60;
    float referenceAspect = 9.0f / 16.0f;
    // Interface rows a maze stays clear of, in reference units from the top
    // and bottom edges (the corner buttons; the skip offer over the hint).
    float topRow = 660;
    float bottomRow = 425;
    // Share of the width left free on each side of a maze.
    float sideMargin = 0.03f;
    // On the map: the next level's node (its far edge `mapReach` world units
    // below the current one, which the camera faces from `mapDistance`) stays
    // above the advert banner, `mapBottomRow` reference units high.
    float mapDistance = 8;
    float mapReach = 4.3f;
    float mapBottomRow = 180;

    // Vertical field of view, in degrees, that shows the 9:16 width for a
    // screen of this width over height.
    float FieldOfViewFor(float aspect) const;
    // Vertical field of view that keeps a circle of `radius` world units,
    // `below` units under the camera's axis at `distance`, on a screen of
    // this shape and canvas height (reference units) clear of the rows.
    float FieldOfViewToFit(float radius, float below, float distance, float aspect,
                           float canvasHeight) const;

    void Awake() override { Apply(); }
    void Update() override { Apply(); }

private:
    void Apply();
    float CanvasHeight(engine::Vec2 screen) const;
    // Radius in its own plane of the maze on screen (0 when none is played).
    float FittedMaze(float& below, float& distance);

    const Maze* _measured = nullptr;
    size_t _measuredPieces = 0;
    float _radius = 0, _front = 0;
};
