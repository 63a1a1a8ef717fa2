#pragma once
// The corridor of one maze as the solver sees it: a grid over the maze's
// plane where a cell is open when a ball's centre fits there, and for each
// open cell the length of the way out along the corridor. Built from the
// solid colliders of the maze's pieces as they are at that moment (walls,
// filled cells, guide pieces once solid), in the maze's own coordinates.
#include <vector>

#include "engine/scene/Math.h"

class Maze;

class CorridorMap {
public:
    // Rasterises the maze's walls (grown by a ball's radius) and measures
    // the way out from every open cell.
    void Build(const Maze& maze);
    // Builds again when a guide piece has turned solid (or back) since the
    // last build; true when it did.
    bool Refresh(const Maze& maze);
    bool empty() const { return _dist.empty(); }

    // Cell index of a point, -1 off the grid.
    int Cell(engine::Vec2 local) const;
    // Whether a ball's centre can be in this cell and still reach the exit.
    bool Open(int cell) const { return cell >= 0 && _dist[cell] >= 0; }
    // Whether the cell is free of walls but shut off from the exit.
    bool Pocket(int cell) const { return cell >= 0 && !_wall[cell] && _dist[cell] < 0; }
    // Whether the cell lies outside the maze (a ball there has left it).
    bool Outside(int cell) const { return cell < 0 || _dist[cell] == 0; }
    // Way out from the cell in world units; -1 for walls and closed pockets.
    float Distance(int cell) const { return cell < 0 ? 0 : _dist[cell]; }
    // The cell itself when open, else the nearest open cell close by, or -1.
    int Snap(int cell) const { return cell < 0 ? -1 : _snap[cell]; }
    // Whether a wall piece (grown by a ball's radius) covers the cell.
    bool Wall(int cell) const { return cell >= 0 && _wall[cell]; }
    // Middle of a cell in the maze's plane.
    engine::Vec2 CellCentre(int cell) const {
        return {(cell % _n + 0.5f) * _cell - _half, (cell / _n + 0.5f) * _cell - _half};
    }

private:
    void Rasterise(const Maze& maze);
    void MeasureWayOut();
    void SnapClosedCells();
    static int SolidGuides(const Maze& maze);

    float _cell = 0.25f;
    float _half = 0;  // the grid spans [-_half, _half] in x and y
    int _n = 0;
    float _outer = 0;
    int _solidGuides = 0;
    std::vector<unsigned char> _wall;
    std::vector<float> _dist;
    std::vector<int> _snap;
};
