#include "maze/graph/MazeAdjacency.h"

#include <algorithm>

MazeAdjacency::MazeAdjacency(int vertexCount)
    : _n(vertexCount), _mat(static_cast<std::size_t>(vertexCount) * vertexCount, 0) {}

void MazeAdjacency::Join(int a, int b) {
    JoinOneWay(a, b);
    JoinOneWay(b, a);
}

void MazeAdjacency::JoinOneWay(int a, int b) {
    _mat[Index(a, b)] = 1;
    if (a != b) _steps.emplace_back(a, b);
}

void MazeAdjacency::SetDiagonal() {
    for (int v = 0; v < _n; ++v) _mat[Index(v, v)] = 1;
}

// From the steps set rather than a scan of the whole matrix: the same
// ascending rows at a fraction of the cost for the larger grids.
void MazeAdjacency::Finish() {
    std::sort(_steps.begin(), _steps.end());
    _steps.erase(std::unique(_steps.begin(), _steps.end()), _steps.end());
    _rows.clear();
    _rows.reserve(_steps.size());
    _rowStart.assign(static_cast<std::size_t>(_n) + 1, 0);
    std::size_t k = 0;
    for (int v = 0; v < _n; ++v) {
        _rowStart[static_cast<std::size_t>(v)] = static_cast<int>(_rows.size());
        for (; k < _steps.size() && _steps[k].first == v; ++k) _rows.push_back(_steps[k].second);
    }
    _rowStart[static_cast<std::size_t>(_n)] = static_cast<int>(_rows.size());
}
