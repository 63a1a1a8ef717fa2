/*
 * Fills the command records: the public Assign operations pick the type code and pass on to three
 * private helpers where several types share the same fields. Filled shapes and their guide twins
 * differ in nothing but the code. Fields that a type does not use keep their old values, so a
 * reader has to look at `type` first.
 */
#include "maze/graph/MazeBuildCommand.h"

using engine::Vec2;

namespace {
// Turns a (row, column) pair into (x, y): (2, 5) becomes (5, 2).
Vec2 Exchanged(Vec2 p) { return {p.y, p.x}; }
}  // namespace

MazeBuildCommand& MazeBuildCommand::AssignLerp(float radius_, float angle1_, float angle2_) {
    type = 1;
    radius = radius_;
    angle1 = angle1_;
    angle2 = angle2_;
    return *this;
}

MazeBuildCommand& MazeBuildCommand::AssignBlock(float radius1_, float radius2_, float angle_) {
    type = 2;
    radius1 = radius1_;
    radius2 = radius2_;
    angle = angle_;
    return *this;
}

MazeBuildCommand& MazeBuildCommand::AssignSegment(Vec2 point1_, Vec2 point2_) {
    type = 3;
    point1 = point1_;
    point2 = point2_;
    return *this;
}

MazeBuildCommand& MazeBuildCommand::AssignRSegment(Vec2 point1_, Vec2 point2_) {
    // Shares code 3 with AssignSegment, so a reader cannot tell the two apart and needs (x, y)
    // from both.
    return SetExchangedPoints(3, point1_, point2_);
}

MazeBuildCommand& MazeBuildCommand::AssignFilledArc(float radius1_, float radius2_, float angle1_,
                                                    float angle2_) {
    return SetArcCell(4, radius1_, radius2_, angle1_, angle2_);
}

MazeBuildCommand& MazeBuildCommand::AssignFilledRect(Vec2 point1_, Vec2 point2_) {
    return SetExchangedPoints(5, point1_, point2_);
}

MazeBuildCommand& MazeBuildCommand::AssignFilledTriangle(Vec2 center_, float size_, bool isUp_) {
    // SetShape does not touch isUp, so it is set here.
    isUp = isUp_;
    return SetShape(6, center_, size_);
}

MazeBuildCommand& MazeBuildCommand::AssignFilledHexa(Vec2 center_, float size_) {
    return SetShape(7, center_, size_);
}

MazeBuildCommand& MazeBuildCommand::AssignCornerArc(float radius_, float angle_, bool isLeft_,
                                                    bool isUp_) {
    type = 8;
    radius = radius_;
    angle = angle_;
    isLeft = isLeft_;
    isUp = isUp_;
    return *this;
}

MazeBuildCommand& MazeBuildCommand::AssignFollowArc(float radius1_, float radius2_, float angle1_,
                                                    float angle2_) {
    return SetArcCell(12, radius1_, radius2_, angle1_, angle2_);
}

MazeBuildCommand& MazeBuildCommand::AssignFollowRect(Vec2 point1_, Vec2 point2_) {
    return SetExchangedPoints(13, point1_, point2_);
}

MazeBuildCommand& MazeBuildCommand::AssignFollowTriangle(Vec2 center_, float size_, bool isUp_) {
    isUp = isUp_;
    return SetShape(14, center_, size_);
}

MazeBuildCommand& MazeBuildCommand::AssignFollowHexa(Vec2 center_, float size_) {
    return SetShape(15, center_, size_);
}

MazeBuildCommand& MazeBuildCommand::SetArcCell(int type_, float radius1_, float radius2_,
                                               float angle1_, float angle2_) {
    type = type_;
    radius1 = radius1_;
    radius2 = radius2_;
    angle1 = angle1_;
    angle2 = angle2_;
    return *this;
}

// Both points are exchanged, so callers must pass (row, column); passing (x, y) would mirror the
// shape about the diagonal.
MazeBuildCommand& MazeBuildCommand::SetExchangedPoints(int type_, Vec2 point1_, Vec2 point2_) {
    type = type_;
    point1 = Exchanged(point1_);
    point2 = Exchanged(point2_);
    return *this;
}

// The centre goes into point1 as given, without the exchange that SetExchangedPoints makes, so
// callers pass (x, y).
MazeBuildCommand& MazeBuildCommand::SetShape(int type_, Vec2 center_, float size_) {
    type = type_;
    point1 = center_;
    size = size_;
    return *this;
}
