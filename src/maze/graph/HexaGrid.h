#pragma once
// Numbering and geometry of a hexagonal maze: an odd number `size` of rows,
// row i holding size - |m - i| cells (m the middle row), seven cells in the
// middle that are vertex 0, the other cells 1, 2, ... row by row, the exit
// last. Sides of a cell by dir: 0 upper left, 1 upper right, 2 right,
// 3 lower right, 4 lower left, 5 left.
#include <vector>

#include "engine/scene/Math.h"

class HexaGrid {
public:
    // Applies the size adjustment (at least 7, odd) before numbering.
    explicit HexaGrid(int size);

    static int AdjustSize(int size);

    int Size() const { return _size; }
    int Middle() const { return _size / 2; }
    int RowLength(int i) const { return RowLength(_size, i); }
    int Vertex(int i, int j) const { return _vertex[i * _size + j]; }
    int Exit() const { return _last + 1; }
    int VertexCount() const { return _last + 2; }
    bool IsCentre(int i, int j) const;

    static int RowLength(int size, int i);
    // (column coordinate c, row coordinate r) of cell (i, j); in the maze
    // plane the cell's centre is x = r, y = c.
    static engine::Vec2 ColumnRow(int size, int i, int j);
    // Corner offsets: R the cell radius, hw = R * sqrt(3) / 2, qr = R / 2.
    static float Radius(int size) { return (42.0f / static_cast<float>(size)) * 0.5f; }
    static float HalfWidth(int size) { return Radius(size) * kSqrt3 * 0.5f; }
    static float QuarterRise(int size) { return Radius(size) * 0.5f; }

    static constexpr float kSqrt3 = 1.7320508f;

private:
    int _size;
    int _last = 0;
    std::vector<int> _vertex;
};
