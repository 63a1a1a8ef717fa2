// A level's maze built from the catalogue's choice and the graph's commands.
#include <algorithm>

#include "maze/LevelCatalogue.h"
#include "maze/Maze.h"
#include "maze/graph/MazeGraph.h"

using engine::Vec3;

namespace {

// Lifts a graph point into the maze plane at z = 0.
Vec3 V3(engine::Vec2 p) { return {p.x, p.y, 0}; }

// The commands of a ring or boss maze; the two differ only in the walls'
// depth and how finely an arc is cut (degrees a piece).
void BuildRingList(Maze& maze, const std::vector<MazeBuildCommand>& list, float depth,
                   float arcStep) {
    // Commands run in list order. That order matters for the guide arcs, since each one appends a
    // block and the blocks are later enabled in sequence.
    for (const MazeBuildCommand& c : list) {
        switch (c.type) {
            case 1:
                maze.GenerateLerp(c.radius, c.angle1, c.angle2, depth, arcStep);
                break;
            case 2:
                maze.GenerateBlock(c.radius1, c.radius2, c.angle, depth);
                break;
            case 4:
                maze.GenerateFillArc(c.radius1, c.radius2, c.angle1, c.angle2);
                break;
            case 8:
                maze.GenerateCornerArc(c.angle, c.radius, c.isLeft, c.isUp, depth);
                break;
            case 12:
                // The start block must move before the new arc is appended. With start S and
                // corridor blocks A and B, the list becomes A, B, S and then gains C, so S comes
                // after the corridor but ahead of the rest of the path.
                if (c.pastCentre) maze.MoveStartBlockLast();
                maze.GenerateFollowArc(c.radius1, c.radius2, c.angle1, c.angle2);
                break;
            default:
                break;
        }
    }
}

}  // namespace

// Relies on Init having reset the pools and set _isPerfEnabled. It places walls, fills and guides
// and settles the ball count, but spawns no balls.
void Maze::GenerateLevel(int level, int subLevel) {
    if (backsideMaterial) backsideMaterial->SetTextureScale("_MainTex", {4, 4});
    _ballsCentre = Vec3(0);
    // Seeds the shared generator and makes every draw before the generator's.
    const LevelParams p = ChooseLevelParams(level, subLevel);
    // Defaults go in before the family builder runs, because builders overwrite them: square and
    // hexa mazes set the multiplier to 1.5, the boss sets 2, and hexa and triangle mazes shrink
    // the ball grid to 0.3.
    _perfectMultiplier = 1;
    _ballsScale = 1;
    // The same cap and halving as in RefreshBalls; the two must agree, or a refresh would change
    // the number of balls.
    int count = std::min(500, GetBallsCnt(level));
    if (_isPerfEnabled) count /= 2;

    MazeGraph graph;
    switch (p.family) {
        case MazeFamily::HandMade:
            GenerateHandMade(level, subLevel);
            break;
        case MazeFamily::Boss:
            GenerateLevelBoss(graph, p);
            break;
        case MazeFamily::Square:
            // Level 3 belongs to the square family but has its own builder, with a different
            // centre piece.
            if (level == 3)
                GenerateLevel3(graph, p);
            else
                GenerateLevelSquare(graph, level, p);
            break;
        case MazeFamily::Hexa:
            GenerateLevelHexa(graph, p);
            break;
        case MazeFamily::Triangle:
            GenerateLevelTriangle(graph, level, p);
            break;
        case MazeFamily::Ring:
            GenerateLevelCircle(graph, p);
            break;
    }
    // GenerateBalls reads this when it lays out the grid.
    _ballsCnt = count;
}

// A level without a case of its own gets the layout of level 9.
void Maze::GenerateHandMade(int level, int subLevel) {
    switch (level) {
        case 1:
            GenerateLevel1(subLevel);
            break;
        case 2:
            GenerateLevel2(subLevel);
            break;
        case 4:
            GenerateLevel4(subLevel);
            break;
        case 5:
            GenerateLevel5(subLevel);
            break;
        case 6:
            GenerateLevel6(subLevel);
            break;
        case 7:
            GenerateLevel7(subLevel);
            break;
        default:
            GenerateLevel9(subLevel);
            break;
    }
}

// Five layers use walls half as thick, 0.4 instead of 0.8, and the centre piece's z scale follows
// that depth.
void Maze::GenerateLevelCircle(MazeGraph& graph, const LevelParams& p) {
    const auto list = GenerateLevelCommands(graph, p);
    const float w = p.layers == 5 ? 0.4f : 0.8f;
    // The start block has to exist before the commands run, since MoveStartBlockLast treats the
    // first block in the list as the start.
    AllocateFollowStart(0, {10, 2.5f, w + 10});
    BuildRingList(*this, list, w, 4);
    SetBackside(0, 17.5f);
}

// Type 13 is a guide cell and type 5 a filled cell; whatever else comes is drawn as a wall between
// its two points.
static void BuildSquareList(Maze& maze, const std::vector<MazeBuildCommand>& list) {
    for (const MazeBuildCommand& c : list) {
        if (c.type == 13) {
            if (c.pastCentre) maze.MoveStartBlockLast();
            maze.GenerateFollowRect(V3(c.point1), V3(c.point2));
        } else if (c.type == 5) {
            maze.GenerateFillRect(V3(c.point1), V3(c.point2));
        } else {
            maze.GenerateSegment(c.point1, c.point2, 0.4f, 0.4f);
        }
    }
}

void Maze::GenerateLevelSquare(MazeGraph& graph, int level, const LevelParams& p) {
    if (backsideMaterial) backsideMaterial->SetTextureScale("_MainTex", {1, 1});
    _perfectMultiplier = 1.5f;
    // Scale of the centre guide piece, which differs by level: 12 for levels 16 and 21, 10 for 11,
    // and 8.5 otherwise.
    Vec3 middle{8.5f, 8.5f, 5};
    if (level == 16 || level == 21)
        middle = {12, 12, 5};
    else if (level == 11)
        middle = {10, 10, 5};
    AllocateFollowStart(1, middle);
    const auto list = GenerateLevelCommands(graph, p);
    SetBackside(1, 15.25f);
    BuildSquareList(*this, list);
}

void Maze::GenerateLevel3(MazeGraph& graph, const LevelParams& p) {
    if (backsideMaterial) backsideMaterial->SetTextureScale("_MainTex", {1, 1});
    // Level 3 has a fixed centre of 10, where GenerateLevelSquare would give it 8.5.
    AllocateFollowStart(1, {10, 10, 5});
    _perfectMultiplier = 1.5f;
    const auto list = GenerateLevelCommands(graph, p);
    BuildSquareList(*this, list);
    SetBackside(1, 15.25f);
}

void Maze::GenerateLevelHexa(MazeGraph& graph, const LevelParams& p) {
    _perfectMultiplier = 1.5f;
    _ballsScale = 0.3f;
    const auto list = GenerateLevelCommands(graph, p);
    const auto base = graph.GenerateBaseOfHexa(p.size);
    // Type 3 has no centre piece, so this adds an empty block and the scale is not used. The base
    // cells below then join it, because overrideLast is true, and the whole centre acts as one
    // block.
    AllocateFollowStart(3, Vec3(0));
    for (const MazeBuildCommand& c : base) GenerateFollowHexa(V3(c.point1), c.size, true);
    for (const MazeBuildCommand& c : list) {
        if (c.type == 15) {
            if (c.pastCentre) MoveStartBlockLast();
            // Passing false starts a new block for each path cell, so the cells are enabled one by
            // one.
            GenerateFollowHexa(V3(c.point1), c.size, false);
        } else if (c.type == 7) {
            GenerateFilledHexa(V3(c.point1), c.size);
        } else {
            // The overhang is 0.05 at each end here, against 0.2 for square and triangle walls.
            GenerateSegment(c.point1, c.point2, 0.4f, 0.1f);
        }
    }
    // Plate 3 has a fixed scale, so the size passed is ignored.
    SetBackside(3, 0);
}

void Maze::GenerateLevelTriangle(MazeGraph& graph, int level, const LevelParams& p) {
    _ballsScale = 0.3f;
    // For plate 2 this is how far the plate moves down, not how large it is. Level 12 leaves it at
    // 0 and raises the balls by 3, levels from 20 lower the plate by 1, and the others lower the
    // balls by 1 and the plate by 0.5.
    float backside = 0;
    if (level == 12) {
        _ballsCentre = {0, 3, 0};
    } else if (level >= 20) {
        backside = 1;
    } else {
        _ballsCentre = {0, -1, 0};
        backside = 0.5f;
    }
    const auto list = GenerateLevelCommands(graph, p);
    const auto base = graph.GenerateBaseOfTriangle(p.size);
    SetBackside(2, backside);
    // As with the hexa maze, this is an empty block that the base triangles fill together.
    AllocateFollowStart(2, Vec3(0));
    for (const MazeBuildCommand& c : base)
        GenerateFollowTriangle(V3(c.point1), c.size, c.isUp, true);
    for (const MazeBuildCommand& c : list) {
        if (c.type == 14) {
            if (c.pastCentre) MoveStartBlockLast();
            GenerateFollowTriangle(V3(c.point1), c.size, c.isUp, false);
        } else if (c.type == 6) {
            GenerateFilledTriangle(V3(c.point1), c.size, c.isUp);
        } else {
            GenerateSegment(c.point1, c.point2, 0.4f, 0.4f);
        }
    }
}

// The ring commands with walls 0.6 deep and arcs cut at 12 degrees a piece, so a 90 degree arc
// takes 7 pieces instead of the 22 of a normal ring. The centre's 10.6 is that depth plus 10, and
// the plate is 65 across.
void Maze::GenerateLevelBoss(MazeGraph& graph, const LevelParams& p) {
    _perfectMultiplier = 2;
    const auto list = GenerateLevelCommands(graph, p);
    AllocateFollowStart(0, {10, 2.5f, 10.6f});
    BuildRingList(*this, list, 0.6f, 12);
    SetBackside(0, 32.5f);
}
