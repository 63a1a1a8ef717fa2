#pragma once
// The corridor that the path search accepted, and the wall rule derived
// from it. An empty path means "no corridor": nothing is on the path and no
// pair of cells has a passage (except the diagonal when asked for).
#include <vector>

class MazePath {
public:
    // vertices: the search's list, exit first, start last. diagonalPassage:
    // a vertex always has a passage to itself (the hexagonal shape's rule).
    MazePath(int vertexCount, std::vector<int> vertices, bool diagonalPassage);

    bool IsEmpty() const { return _vertices.empty(); }
    // Exit first, start last.
    const std::vector<int>& Vertices() const { return _vertices; }
    bool Passage(int a, int b) const { return _passage[Index(a, b)] != 0; }
    bool OnPath(int v) const { return _onPath[v] != 0; }
    // A wall goes between neighbours a and b when the corridor does not pass
    // between them and, with cleaning, when it touches the corridor.
    bool IsWall(int a, int b, bool shouldCleanRedundant) const {
        return !Passage(a, b) && (!shouldCleanRedundant || OnPath(a) || OnPath(b));
    }

private:
    std::size_t Index(int a, int b) const { return static_cast<std::size_t>(a) * _n + b; }

    int _n;
    std::vector<int> _vertices;
    std::vector<char> _passage;
    std::vector<char> _onPath;
};
