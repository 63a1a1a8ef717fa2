#pragma once
// An independent picture of a generated maze, built from the shape's cell
// geometry and the emitted commands alone: which sides carry a wall, which
// cells the guide and filled commands cover, and what the balls can reach.
#include <string>
#include <vector>

#include "maze/graph/MazeBuildCommand.h"

namespace mazetest {

constexpr int kOutside = -1;

struct Side {
    int a;
    int b;  // kOutside for a border side
    int walls = 0;
};

// Field by field equality of two command lists.
bool SameCommands(const std::vector<MazeBuildCommand>& a, const std::vector<MazeBuildCommand>& b);

class MazeModel {
public:
    // Ring of `layers` rings of A cells, ring width step, inner radius 5;
    // cell 0 is the centre disc.
    static MazeModel Ring(int layers, int angles, double step);
    static MazeModel Square(int size, int centreSize);
    static MazeModel Hexa(int size);
    static MazeModel Triangle(int size);

    // Applies the commands; false (with `error` set) when a command matches
    // no side or cell of the shape.
    bool Apply(const std::vector<MazeBuildCommand>& commands, std::string& error);

    const std::vector<Side>& Sides() const { return _sides; }
    int CellCount() const { return static_cast<int>(_isCentre.size()); }
    bool IsCentre(int cell) const { return _isCentre[cell]; }
    const std::vector<int>& Guides() const { return _guides; }
    const std::vector<int>& Filled() const { return _filled; }
    int Corners() const { return _corners; }
    // Cells reachable from the centre without crossing a wall (never
    // entering the outside), and whether the outside is reachable.
    std::vector<int> Reachable(bool& reachesOutside) const;
    bool AreNeighbours(int a, int b) const;
    // Cells with a border side that has no wall.
    std::vector<int> BorderGaps() const;

private:
    struct Vertex {
        double x, y;
    };
    int VertexId(double x, double y, bool create);
    void AddPolygonCell(const std::vector<Vertex>& corners, bool centre, Vertex centreKey);
    void FinishPolygons();
    int CellAt(double x, double y) const;
    bool ApplyRing(const MazeBuildCommand& c);
    bool ApplyPolygon(const MazeBuildCommand& c);
    int RingCellOf(double radius1, double angle1) const;
    int RingBoundary(double radius) const;
    int RingAngle(double angle, double offset) const;

    bool _ring = false;
    int _layers = 0, _angles = 0;
    double _step = 0;
    std::vector<Vertex> _vertices;
    std::vector<std::vector<int>> _cellCorners;
    std::vector<Vertex> _cellCentres;
    std::vector<bool> _isCentre;
    std::vector<Side> _sides;
    std::vector<long long> _sideKeys;  // polygon shapes: vertex pair
    std::vector<int> _guides;
    std::vector<int> _filled;
    int _corners = 0;
};

}  // namespace mazetest
