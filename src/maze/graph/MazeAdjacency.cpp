#include "maze/graph/MazeAdjacency.h"

MazeAdjacency::MazeAdjacency(int vertexCount)
    : _n(vertexCount), _mat(static_cast<std::size_t>(vertexCount) * vertexCount, 0) {}

void MazeAdjacency::Join(int a, int b) {
    _mat[Index(a, b)] = 1;
    _mat[Index(b, a)] = 1;
}

void MazeAdjacency::JoinOneWay(int a, int b) { _mat[Index(a, b)] = 1; }

void MazeAdjacency::SetDiagonal() {
    for (int v = 0; v < _n; ++v) _mat[Index(v, v)] = 1;
}

void MazeAdjacency::Finish() {
    _rows.clear();
    _rowStart.assign(_n + 1, 0);
    for (int v = 0; v < _n; ++v) {
        _rowStart[v] = static_cast<int>(_rows.size());
        for (int i = 0; i < _n; ++i)
            if (i != v && Allows(v, i)) _rows.push_back(i);
    }
    _rowStart[_n] = static_cast<int>(_rows.size());
}
