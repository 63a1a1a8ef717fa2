#pragma once
// The step matrix of one maze graph: entry (a, b) allows a step from a to b.
// Generators set edges in any order; Finish() then lists each vertex's
// neighbours in ascending order, which is the order the path search scans.
#include <cstdint>
#include <utility>
#include <vector>

class MazeAdjacency {
public:
    explicit MazeAdjacency(int vertexCount);

    int VertexCount() const { return _n; }
    // Allows steps both ways.
    void Join(int a, int b);
    // Allows the step from a to b only (edges into the exit).
    void JoinOneWay(int a, int b);
    // Every vertex may "step" to itself.
    void SetDiagonal();
    bool Allows(int a, int b) const { return _mat[Index(a, b)] != 0; }

    // Builds the neighbour lists; call once after the last edge.
    void Finish();
    // Vertices i != v with a step from v to i, ascending. Valid after
    // Finish(). (v itself is left out: the search marks v used before it
    // reads the row, so it could never be a candidate.)
    const int* RowBegin(int v) const { return _rows.data() + _rowStart[v]; }
    const int* RowEnd(int v) const { return _rows.data() + _rowStart[v + 1]; }

private:
    std::size_t Index(int a, int b) const { return static_cast<std::size_t>(a) * _n + b; }

    int _n;
    std::vector<std::uint8_t> _mat;
    std::vector<std::pair<int, int>> _steps;  // every step set, for Finish
    std::vector<int> _rows;
    std::vector<int> _rowStart;
};
