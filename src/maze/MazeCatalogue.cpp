// Which maze a level and sub-level get, and the build from graph commands.
#include <algorithm>

#include "engine/platform/SeededRandom.h"
#include "game/Cohort.h"
#include "maze/Maze.h"
#include "maze/graph/MazeGraph.h"

using engine::SeededRandom;
using engine::Vec3;

namespace {

int Draw(int a, int b) { return SeededRandom::RangeInt(a, b); }

Vec3 V3(engine::Vec2 p) { return {p.x, p.y, 0}; }

enum class Shape { Ring, Square, Hexa, Triangle };

}  // namespace

void Maze::GenerateLevel(int level, int subLevel) {
    const int L = level, S = subLevel;
    if (backsideMaterial) backsideMaterial->SetTextureScale("_MainTex", {4, 4});
    _ballsCentre = Vec3(0);
    SeededRandom::Seed(3 * L + S);
    if ((L == 11 && S == 2) || (L == 12 && S == 1) || L == 21) SeededRandom::Seed(3 * L + S + 1000);
    _perfectMultiplier = 1;
    _ballsScale = 1;
    int count = std::min(500, GetBallsCnt(L));
    if (_isPerfEnabled) count /= 2;

    const bool filled = HasCohortFlag("Filled");
    bool generated = false;
    if (L >= 1 && L <= 5) {
        switch (L) {
            case 1:
                GenerateLevel1(S);
                break;
            case 2:
                GenerateLevel2(S);
                break;
            case 3:
                GenerateLevel3();
                break;
            case 4:
                GenerateLevel4(S);
                break;
            default:
                GenerateLevel5(S);
                break;
        }
    } else if (L == 6 && (S == 0 || !filled)) {
        GenerateLevel6(S);
    } else if (L == 7 && !filled) {
        GenerateLevel7(S);
    } else if (L == 6 || L == 7) {
        generated = true;
    } else if (L % 10 == 0) {
        GenerateLevelBoss(L, S);
    } else if (L == 9) {
        GenerateLevel9(S);
    } else {
        generated = true;
    }

    if (generated) {
        Shape shape = Shape::Ring;
        int layers = 0, angles = 0;
        bool deadEndRow = false;
        if (L == 8) {
            layers = 3;
            angles = S + 6;
        } else if (L >= 25 && L % 10 == 5) {
            shape = Shape::Hexa;
            deadEndRow = true;
        } else if (L >= 11 && L % 5 == 1) {
            shape = Shape::Square;
            deadEndRow = true;
        } else if (L == 12) {
            shape = Shape::Triangle;
        } else if (L >= 16 && (L % 5 == 2 || L % 5 == 4)) {
            shape = Shape::Triangle;
            deadEndRow = true;
        } else if (L >= 16 || L == 15) {
            layers = Draw(4, 6);
            angles = Draw(6, 11);
            deadEndRow = L >= 16;
        } else if (S == 0) {
            layers = 4;
            angles = 6;
        } else if (S == 2) {
            layers = 4;
            angles = Draw(6, 11);
        } else {
            layers = Draw(3, 5);
            angles = Draw(6, 11);
        }
        bool isDeadEndPresent = false;
        if (L >= 21 && deadEndRow && Draw(0, 2) == 0) {
            angles = std::max(angles, 9);
            isDeadEndPresent = true;
        }
        const bool shouldCleanRedundant = Draw(0, 2) == 0 && !filled;
        MazeGraph graph;
        switch (shape) {
            case Shape::Hexa:
                GenerateLevelHexa(graph, L, shouldCleanRedundant);
                break;
            case Shape::Triangle:
                GenerateLevelTriangle(graph, L, false);
                break;
            case Shape::Square:
                GenerateLevelSquare(graph, L, shouldCleanRedundant);
                break;
            case Shape::Ring:
                GenerateLevelCircle(graph, layers, angles, (layers * angles * 4) / 5,
                                    isDeadEndPresent, shouldCleanRedundant);
                break;
        }
    }
    _ballsCnt = count;
}

void Maze::GenerateLevelCircle(MazeGraph& graph, int layers, int angles, int minLength,
                               bool isDeadEndPresent, bool shouldCleanRedundant) {
    const auto list =
        graph.GenerateBasic(layers, angles, shouldCleanRedundant, minLength, isDeadEndPresent);
    const float w = layers == 5 ? 0.4f : 0.8f;
    AllocateFollorStart(0, {10, 2.5f, w + 10});
    for (const MazeBuildCommand& c : list) {
        switch (c.type) {
            case 1:
                GenerateLerp(c.radius, c.angle1, c.angle2, w, 4);
                break;
            case 2:
                GenerateBlock(c.radius1, c.radius2, c.angle, w);
                break;
            case 4:
                GenerateFillArc(c.radius1, c.radius2, c.angle1, c.angle2);
                break;
            case 8:
                GenerateCornerArc(c.angle, c.radius, c.isLeft, c.isUp, w);
                break;
            case 12:
                GenerateFollowArc(c.radius1, c.radius2, c.angle1, c.angle2);
                break;
            default:
                break;
        }
    }
    SetBackside(0, 17.5f);
}

static void BuildSquareList(Maze& maze, const std::vector<MazeBuildCommand>& list) {
    for (const MazeBuildCommand& c : list) {
        if (c.type == 13)
            maze.GenerateFollowRect(V3(c.point1), V3(c.point2));
        else if (c.type == 5)
            maze.GenerateFillRect(V3(c.point1), V3(c.point2));
        else
            maze.GenerateSegment(c.point1, c.point2, 0.4f, 0.4f);
    }
}

void Maze::GenerateLevelSquare(MazeGraph& graph, int level, bool shouldCleanRedundant) {
    if (backsideMaterial) backsideMaterial->SetTextureScale("_MainTex", {1, 1});
    _perfectMultiplier = 1.5f;
    Vec3 middle{8.5f, 8.5f, 5};
    int size = 11, centreSize = 3, minDist = 30;
    if (level == 16 || level == 21) {
        middle = {12, 12, 5};
        size = 10;
        centreSize = 4;
        minDist = 25;
    } else if (level == 11) {
        middle = {10, 10, 5};
        size = 9;
        minDist = 20;
    }
    AllocateFollorStart(1, middle);
    const int d = Draw(0, 2);
    const auto list = graph.GenerateSquare(size, centreSize, shouldCleanRedundant, minDist, d == 0);
    SetBackside(1, 15.25f);
    BuildSquareList(*this, list);
}

void Maze::GenerateLevel3() {
    if (backsideMaterial) backsideMaterial->SetTextureScale("_MainTex", {1, 1});
    const int d = Draw(0, 2);
    AllocateFollorStart(1, {10, 10, 5});
    _perfectMultiplier = 1.5f;
    MazeGraph graph;
    const auto list = graph.GenerateSquare(9, 3, d == 0, 14, false);
    BuildSquareList(*this, list);
    SetBackside(1, 15.25f);
}

void Maze::GenerateLevelHexa(MazeGraph& graph, int level, bool shouldCleanRedundant) {
    _perfectMultiplier = 1.5f;
    _ballsScale = 0.3f;
    const int minDist = level == 35 ? 30 : level < 45 ? 20 : 35;
    const auto list = graph.GenerateHexa(9, shouldCleanRedundant, minDist, true);
    const auto base = graph.GenerateBaseOfHexa(9);
    AllocateFollorStart(3, Vec3(0));
    for (const MazeBuildCommand& c : base) GenerateFollowHexa(V3(c.point1), c.size, true);
    for (const MazeBuildCommand& c : list) {
        if (c.type == 15)
            GenerateFollowHexa(V3(c.point1), c.size, false);
        else if (c.type == 7)
            GenerateFilledHexa(V3(c.point1), c.size);
        else
            GenerateSegment(c.point1, c.point2, 0.4f, 0.1f);
    }
    SetBackside(3, 0);
}

void Maze::GenerateLevelTriangle(MazeGraph& graph, int level, bool /*shouldCleanRedundant*/) {
    _ballsScale = 0.3f;
    int size;
    float backside;
    std::vector<MazeBuildCommand> list;
    if (level == 12) {
        _ballsCentre = {0, 3, 0};
        const int c = Draw(0, 2);
        size = 9;
        backside = 0;
        list = graph.GenerateTriangle(9, c == 0, 30, false);
    } else if (level >= 20) {
        const int c = Draw(0, 2);
        const int e = Draw(0, 2);
        size = 11;
        backside = 1;
        list = graph.GenerateTriangle(11, c == 0, 40, e == 0);
    } else {
        _ballsCentre = {0, -1, 0};
        const int c = Draw(0, 2);
        const int e = Draw(0, 2);
        size = 10;
        backside = 0.5f;
        list = graph.GenerateTriangle(10, c == 0, 30, e == 0);
    }
    const auto base = graph.GenerateBaseOfTriangle(size);
    SetBackside(2, backside);
    AllocateFollorStart(2, Vec3(0));
    for (const MazeBuildCommand& c : base)
        GenerateFollowTriangle(V3(c.point1), c.size, c.isUp, true);
    for (const MazeBuildCommand& c : list) {
        if (c.type == 14)
            GenerateFollowTriangle(V3(c.point1), c.size, c.isUp, false);
        else if (c.type == 6)
            GenerateFilledTriangle(V3(c.point1), c.size, c.isUp);
        else
            GenerateSegment(c.point1, c.point2, 0.4f, 0.4f);
    }
}

void Maze::GenerateLevelBoss(int level, int subLevel) {
    _perfectMultiplier = 2;
    const int c = Draw(0, 2);
    MazeGraph graph;
    const auto list =
        graph.GenerateBoss(9, level == 10 ? 100 : 130, c == 0, level > 19 && subLevel == 1);
    AllocateFollorStart(0, {10, 2.5f, 10.6f});
    for (const MazeBuildCommand& cmd : list) {
        switch (cmd.type) {
            case 1:
                GenerateLerp(cmd.radius, cmd.angle1, cmd.angle2, 0.6f, 12);
                break;
            case 2:
                GenerateBlock(cmd.radius1, cmd.radius2, cmd.angle, 0.6f);
                break;
            case 4:
                GenerateFillArc(cmd.radius1, cmd.radius2, cmd.angle1, cmd.angle2);
                break;
            case 8:
                GenerateCornerArc(cmd.angle, cmd.radius, cmd.isLeft, cmd.isUp, 0.6f);
                break;
            case 12:
                GenerateFollowArc(cmd.radius1, cmd.radius2, cmd.angle1, cmd.angle2);
                break;
            default:
                break;
        }
    }
    SetBackside(0, 32.5f);
}
