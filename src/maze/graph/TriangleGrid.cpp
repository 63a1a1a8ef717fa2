/*
 * Numbers the cells of a triangle stored in a rectangular table, leaving 0 for the centre cells
 * and for the unused tail of each row.
 */
#include "maze/graph/TriangleGrid.h"

#include <algorithm>

TriangleGrid::TriangleGrid(int size)
    : _size(AdjustSize(size)), _vertex(static_cast<std::size_t>(_size) * (2 * _size + 1), 0) {
    for (int i = 0; i < _size; ++i)
        for (int j = 0; j <= 2 * i; ++j)
            if (!IsCentre(i, j)) _vertex[i * (2 * _size + 1) + j] = ++_last;
}

int TriangleGrid::AdjustSize(int size) { return std::max(size, 7); }

// Size 7 gives 4, raised to 5; size 8 gives 5 directly.
int TriangleGrid::CentreRow(int size) {
    const int c = size / 2 + 1;
    return c % 2 == 0 ? c + 1 : c;
}

// For c = 5 the rows 4, 5 and 6 hold j = 4, 4 to 6 and 4 to 8: 1 + 3 + 5 = 9 cells.
bool TriangleGrid::IsCentre(int i, int j) const {
    const int c = CentreRow();
    const int first = c - 1;
    return i >= c - 1 && i <= c + 1 && j >= first && j <= first + 2 * (i - (c - 1));
}

engine::Vec2 TriangleGrid::Point(int size, int i, int j) {
    const float a = HalfSide(size);
    const float h = Height(size);
    const float s = static_cast<float>(size);
    const float x = a * (static_cast<float>(j) + 0.5f - static_cast<float>(2 * i + 1) * 0.5f);
    const float y = 2.5f * h + h * (static_cast<float>(size - 1 - i) + 0.5f - s * 0.5f);
    return {x, y};
}
