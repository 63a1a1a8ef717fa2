#pragma once
// One geometry command of a generated maze: plain data that a builder reads
// by its `type` code. Each Assign* operation stamps the type and fills only
// the fields that type uses, leaving the others as they were, and returns the
// record so that creation and assignment fit in one expression.
//
// Codes: 1 arc wall, 2 radial block, 3 straight segment, 4 filled ring cell,
// 5 filled square, 6 filled triangle, 7 filled hexagon, 8 rounded corner,
// 12 to 15 the guide-path twins of 4 to 7. 9 to 11 are unused.
#include "engine/scene/Math.h"

class MazeBuildCommand {
public:
    int type = 0;
    float radius = 0;           // ring radius of an arc or a corner
    float angle1 = 0;           // arc start, degrees; > angle2 when the arc crosses 0
    float angle2 = 0;           // arc end, degrees
    float radius1 = 0;          // inner radius of a radial wall or a ring cell
    float radius2 = 0;          // outer radius of a radial wall or a ring cell
    float angle = 0;            // angle of a radial wall or a corner
    engine::Vec2 point1{0, 0};  // segment end, or the centre of a cell shape
    engine::Vec2 point2{0, 0};  // other segment end, or end of a rectangle's middle line
    float size = 0;             // size of a triangular or hexagonal cell
    bool isUp = false;          // triangle points up; corner on the outer arc of its cell
    bool isLeft = false;        // corner on the smaller-angle side of its cell
    bool pastCentre = false;    // guide cell: the first on the way from the centre out

    // Type 1: arc wall on ring radius_ from angle1_ clockwise to angle2_.
    MazeBuildCommand& AssignLerp(float radius_, float angle1_, float angle2_);
    // Type 2: radial wall along angle_ from radius1_ to radius2_.
    MazeBuildCommand& AssignBlock(float radius1_, float radius2_, float angle_);
    // Type 3: straight wall, points stored as given.
    MazeBuildCommand& AssignSegment(engine::Vec2 point1_, engine::Vec2 point2_);
    // Type 3: straight wall from (row, column) pairs; stores each point with
    // its coordinates exchanged.
    MazeBuildCommand& AssignRSegment(engine::Vec2 point1_, engine::Vec2 point2_);
    // Type 4: filled ring cell.
    MazeBuildCommand& AssignFilledArc(float radius1_, float radius2_, float angle1_, float angle2_);
    // Type 5: filled square whose middle line runs point1 to point2;
    // coordinates exchanged.
    MazeBuildCommand& AssignFilledRect(engine::Vec2 point1_, engine::Vec2 point2_);
    // Type 6: filled triangle centred on center_.
    MazeBuildCommand& AssignFilledTriangle(engine::Vec2 center_, float size_, bool isUp_);
    // Type 7: filled hexagon centred on center_.
    MazeBuildCommand& AssignFilledHexa(engine::Vec2 center_, float size_);
    // Type 8: rounded inside corner where a radial wall meets an arc wall.
    MazeBuildCommand& AssignCornerArc(float radius_, float angle_, bool isLeft_, bool isUp_);
    // Type 12: guide ring cell (fields as type 4).
    MazeBuildCommand& AssignFollowArc(float radius1_, float radius2_, float angle1_, float angle2_);
    // Type 13: guide square (fields as type 5, coordinates exchanged).
    MazeBuildCommand& AssignFollowRect(engine::Vec2 point1_, engine::Vec2 point2_);
    // Type 14: guide triangle (fields as type 6).
    MazeBuildCommand& AssignFollowTriangle(engine::Vec2 center_, float size_, bool isUp_);
    // Type 15: guide hexagon (fields as type 7).
    MazeBuildCommand& AssignFollowHexa(engine::Vec2 center_, float size_);

private:
    MazeBuildCommand& SetArcCell(int type_, float radius1_, float radius2_, float angle1_,
                                 float angle2_);
    MazeBuildCommand& SetExchangedPoints(int type_, engine::Vec2 point1_, engine::Vec2 point2_);
    MazeBuildCommand& SetShape(int type_, engine::Vec2 center_, float size_);
};
