/*
 * Turns the accepted vertex list into lookup tables: a symmetric passage matrix and an on-path
 * flag per vertex.
 */
#include "maze/graph/MazePath.h"

MazePath::MazePath(int vertexCount, std::vector<int> vertices, bool diagonalPassage)
    : _n(vertexCount),
      _vertices(std::move(vertices)),
      _passage(static_cast<std::size_t>(vertexCount) * vertexCount, 0),
      _onPath(vertexCount, 0) {
    if (diagonalPassage)
        for (int v = 0; v < _n; ++v) _passage[Index(v, v)] = 1;
    // Starting at 1 pairs each vertex with its predecessor; lists of zero or one vertex add no
    // pair.
    for (std::size_t i = 1; i < _vertices.size(); ++i) {
        _passage[Index(_vertices[i - 1], _vertices[i])] = 1;
        _passage[Index(_vertices[i], _vertices[i - 1])] = 1;
    }
    for (int v : _vertices) _onPath[v] = 1;
}
