#pragma once
// Numbering and geometry of a square maze: `size` x `size` cells 30 units
// wide, rows from the top, a centreSize x centreSize block in the middle
// that is vertex 0; the other cells are 1, 2, ... row by row; the exit last.
#include <vector>

#include "engine/scene/Math.h"

class SquareGrid {
public:
    // Applies the size adjustments (at least 7 cells, centre of the same
    // parity, centre smaller than the grid) before numbering.
    SquareGrid(int size, int centreSize);

    int Size() const { return _size; }
    int CentreSize() const { return _centreSize; }
    int Vertex(int i, int j) const { return _vertex[i * _size + j]; }
    int Exit() const { return _last + 1; }
    int VertexCount() const { return _last + 2; }

    // Centre of cell (i, j) in the maze plane, and the cell's half width.
    static engine::Vec2 Centre(int size, int i, int j);
    static float Half(int size) { return 30.0f / static_cast<float>(size) * 0.5f; }

private:
    bool InCentre(int i, int j) const;

    int _size;
    int _centreSize;
    int _last = 0;
    std::vector<int> _vertex;
};
