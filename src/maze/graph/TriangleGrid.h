#pragma once
// Numbering and geometry of a triangular maze: `size` rows from the apex
// down, row i holding 2i + 1 cells, even j pointing up, odd j down. Nine
// cells forming an up triangle with its apex at (c - 1, c - 1) are vertex 0;
// the other cells are 1, 2, ... row by row; the exit last.
#include <vector>

#include "engine/scene/Math.h"

class TriangleGrid {
public:
    // Applies the size adjustment (at least 7 rows) before numbering.
    explicit TriangleGrid(int size);

    static int AdjustSize(int size);
    // The odd row c of the centre's middle line.
    static int CentreRow(int size);

    int Size() const { return _size; }
    int CentreRow() const { return CentreRow(_size); }
    int Vertex(int i, int j) const { return _vertex[i * (2 * _size + 1) + j]; }
    int Exit() const { return _last + 1; }
    int VertexCount() const { return _last + 2; }
    bool IsCentre(int i, int j) const;

    // Reference point of cell (i, j): the middle of its height, on its axis.
    static engine::Vec2 Point(int size, int i, int j);
    // Half the side (a) and the height (h) of a cell.
    static float HalfSide(int size) { return 20.0f / static_cast<float>(size); }
    static float Height(int size) { return HalfSide(size) * 1.7320508f; }

private:
    int _size;
    int _last = 0;
    std::vector<int> _vertex;
};
