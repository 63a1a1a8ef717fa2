/*
 * Settles the grid and centre sizes, then numbers the cells outside the centre block; centre cells
 * keep the 0 that the table was filled with.
 */
#include "maze/graph/SquareGrid.h"

#include <algorithm>
#include <cmath>

namespace {
// Size 9 with centre 4 gives 5. Size 7 with centre 8 first becomes 9, then 5; size - 2 keeps the
// parity.
int AdjustCentre(int size, int centreSize) {
    if (centreSize % 2 != size % 2) ++centreSize;
    return centreSize >= size ? size - 2 : centreSize;
}
}  // namespace

SquareGrid::SquareGrid(int size, int centreSize)
    : _size(std::max(size, 7)),
      _centreSize(AdjustCentre(_size, centreSize)),
      _vertex(static_cast<std::size_t>(_size) * _size, 0) {
    for (int i = 0; i < _size; ++i)
        for (int j = 0; j < _size; ++j)
            if (!InCentre(i, j)) _vertex[i * _size + j] = ++_last;
}

bool SquareGrid::InCentre(int i, int j) const {
    // Compared in double with a small margin so that the block is exactly
    // centreSize cells wide whatever the parity.
    const double m = (_size - 1) * 0.5;
    // For size 7 and centre 3, m is 3 and r is 1.501, so rows and columns 2 to 4 are inside.
    const double r = _centreSize * 0.5 + 0.001;
    return r > std::abs(i - m) && r > std::abs(j - m);
}

engine::Vec2 SquareGrid::Centre(int size, int i, int j) {
    const float cell = 30.0f / static_cast<float>(size);
    const float s = static_cast<float>(size);
    return {cell * (static_cast<float>(j) + 0.5f - s * 0.5f),
            cell * (static_cast<float>(size - 1 - i) + 0.5f - s * 0.5f)};
}
