#pragma once
// Draws a maze's build commands in the maze plane as an SVG picture: walls
// as lines and arcs, filled cells shaded, guide cells numbered in order,
// corners as dots, plus markers for the centre and the exit.
#include <string>
#include <vector>

#include "maze/graph/MazeBuildCommand.h"

class MazeSvg {
public:
    void Add(const std::vector<MazeBuildCommand>& commands);
    // Centre cells drawn outlined (the hexagonal and triangular starts).
    void AddCentreCells(const std::vector<MazeBuildCommand>& guides);
    void MarkCentre(engine::Vec2 at);
    // An arrow from the cell where the corridor leaves, pointing outward.
    void MarkExit(const MazeBuildCommand& lastGuide, engine::Vec2 centre);
    void SetTitle(const std::string& title) { _title = title; }
    // False when the file cannot be written.
    bool Write(const std::string& path) const;

    // text as XML character data: markup characters as entities.
    static std::string Escaped(const std::string& text);
    // Middle of the cell a filled or guide command covers.
    static engine::Vec2 CellCentre(const MazeBuildCommand& c);

private:
    std::string Shape(const MazeBuildCommand& c, const char* style) const;
    std::string Wall(const MazeBuildCommand& c) const;
    void Grow(engine::Vec2 p);

    std::vector<std::string> _back;   // shading, drawn first
    std::vector<std::string> _front;  // walls and labels
    std::string _title;
    float _minX = 0, _minY = 0, _maxX = 0, _maxY = 0;
    int _guideNumber = 0;
};
