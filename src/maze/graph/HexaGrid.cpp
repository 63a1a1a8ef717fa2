/*
 * Numbers the cells of a hexagonal maze once, in the constructor, and computes their positions
 * from size, row and column alone.
 */
#include "maze/graph/HexaGrid.h"

#include <algorithm>
#include <cstdlib>

HexaGrid::HexaGrid(int size)
    : _size(AdjustSize(size)), _vertex(static_cast<std::size_t>(_size) * _size, 0) {
    for (int i = 0; i < _size; ++i)
        for (int j = 0; j < RowLength(i); ++j)
            if (!IsCentre(i, j)) _vertex[i * _size + j] = ++_last;
}

int HexaGrid::AdjustSize(int size) {
    size = std::max(size, 7);
    return size % 2 == 0 ? size + 1 : size;
}

bool HexaGrid::IsCentre(int i, int j) const {
    const int m = Middle();
    if (i == m) return j >= m - 1 && j <= m + 1;
    return (i == m - 1 || i == m + 1) && (j == m - 1 || j == m);
}

// Size 7 gives rows of 4, 5, 6, 7, 6, 5 and 4 cells.
int HexaGrid::RowLength(int size, int i) { return size - std::abs(size / 2 - i); }

engine::Vec2 HexaGrid::ColumnRow(int size, int i, int j) {
    const float rr = Radius(size);
    const float s = static_cast<float>(size);
    const float len = static_cast<float>(RowLength(size, i));
    // Columns are 2 * HalfWidth apart and centred per row, so a row one cell shorter is shifted by
    // half a cell.
    const float c = rr * kSqrt3 * (static_cast<float>(j) + 0.5f - len * 0.5f);
    const float r = (QuarterRise(size) + HalfWidth(size)) *
                    (static_cast<float>(size - 1 - i) + 0.5f - s * 0.5f);
    return {c, r};
}
