#pragma once
// The maze generators. Each one numbers the cells of its shape as graph
// vertices (0 the centre where the balls start, the last vertex the outside),
// picks one random corridor from the centre to the outside with a randomised
// depth-first search drawing from the shared SeededRandom, and returns the
// walls (and optional filled and guide cells) as build commands. The list
// belongs to the caller. The same seed and cohort text give the same list.
//
// Cohort flags read: cohort::NoDeadend (refuses dead-end mode), Filled,
// Corners (ring shapes) and Follow.
//
// The search retries until its corridor is long enough. It gives up after
// AttemptCap() attempts, keeping the longest corridor that passed the
// centre test, or none; the cap is never reached by the levels' parameters.
#include <vector>

#include "engine/scene/Math.h"
#include "maze/graph/MazeAdjacency.h"
#include "maze/graph/MazeBuildCommand.h"
#include "maze/graph/MazePath.h"

class RingGrid;
class SquareGrid;
class HexaGrid;
class TriangleGrid;

class MazeGraph {
public:
    using Commands = std::vector<MazeBuildCommand>;

    static constexpr int kDefaultAttemptCap = 100000;

    // Ring maze between radius 5 and 17; dead-end mode raises the size to
    // at least 4 rings of 9 cells.
    Commands GenerateBasic(int layers, int anglesCnt, bool shouldCleanRedundant, int minDist,
                           bool isDeadEndPresent);
    // Boss ring maze: 10 cells per ring, rings 3 units wide.
    Commands GenerateBoss(int layers, int minDist, bool shouldCleanRedundant,
                          bool isDeadEndPresent);
    // Square maze, 30 units wide, with a centre block opening upward.
    Commands GenerateSquare(int size, int centreSize, bool shouldCleanRedundant, int minDist,
                            bool isDeadEndPresent);
    // Hexagonal maze with seven centre cells.
    Commands GenerateHexa(int size, bool shouldCleanRedundant, int minDist, bool isDeadEndPresent);
    // Guide cells of the hexagonal centre alone (type 15), in row order.
    Commands GenerateBaseOfHexa(int size);
    // Triangular maze with nine centre cells.
    Commands GenerateTriangle(int size, bool shouldCleanRedundant, int minDist,
                              bool isDeadEndPresent);
    // Guide cells of the triangular centre alone (type 14), in row order.
    Commands GenerateBaseOfTriangle(int size);

    // Diagnostics: search attempts of the last generation (0 when the
    // required length left nothing to search), and the cap on them.
    int LastAttemptCount() const { return _lastAttempts; }
    int AttemptCap() const { return _attemptCap; }
    void SetAttemptCap(int cap) { _attemptCap = cap; }

private:
    // The shape's constants of the path search.
    struct SearchRule {
        int required = 0;   // T
        int acceptNum = 1;  // q = T * acceptNum / acceptDen
        int acceptDen = 1;
        int startMin = 0;  // dead-end start draw RangeInt(startMin, startMax)
        int startMax = 0;
        bool decreasing = false;  // lower T after a short accepted path
        bool deadEnd = false;
        bool diagonalPassage = false;
        std::vector<int> blocked;  // vertices marked used before each attempt
    };
    // The constants that tell the boss ring from the ordinary one.
    struct RingShape {
        int layers;
        int angles;
        float step;
        bool nineCellOverride;  // A = 9 pins the dead-end wiring
    };

    MazePath FindPath(const MazeAdjacency& mat, const SearchRule& rule);
    bool RunAttempts(const MazeAdjacency& mat, const SearchRule& rule, std::vector<int>& best);
    static bool PassesCentreTest(const std::vector<int>& foundVs, int q);
    static bool DeadEndMode(bool isDeadEndPresent);

    Commands GenerateRing(const RingShape& shape, bool shouldCleanRedundant, bool deadEnd,
                          SearchRule rule);
    static MazeAdjacency RingEdges(const RingGrid& grid, bool deadEnd, bool nineCellOverride);
    static void AddRingBoundaries(Commands& list, const RingGrid& grid, const MazePath& path);
    static void AddRingWalls(Commands& list, const RingGrid& grid, const MazePath& path,
                             bool shouldCleanRedundant);
    static void AddRingFilled(Commands& list, const RingGrid& grid, const MazePath& path);
    static void AddRingCorners(Commands& list, const RingGrid& grid, const MazePath& path);
    static void AddRingCellCorners(Commands& list, const RingGrid& grid, const MazePath& path,
                                   int layer, int k);
    static void AddRingFollow(Commands& list, const RingGrid& grid, const MazePath& path);

    static MazeAdjacency SquareEdges(const SquareGrid& grid);
    static void AddSquareWalls(Commands& list, const SquareGrid& grid, const MazePath& path,
                               bool shouldCleanRedundant);
    static void AddBlockCommand(Commands& list, int size, int i, int j, int dir);
    static void AddFilledRectCommand(Commands& list, int size, int i, int j);
    static void AddFollowRectCommand(Commands& list, int size, int i, int j);

    static MazeAdjacency HexaEdges(const HexaGrid& grid);
    static void AddHexaWalls(Commands& list, const HexaGrid& grid, const MazePath& path,
                             bool shouldCleanRedundant, int i, int j);
    static void AddHexaSegment(Commands& list, int size, int i, int j, int dir);
    static void AddFilledHexaCommand(Commands& list, int size, int i, int j);
    static void AddFollowHexaCommand(Commands& list, int size, int i, int j);

    static MazeAdjacency TriangleEdges(const TriangleGrid& grid);
    static void AddTriangleWalls(Commands& list, const TriangleGrid& grid, const MazePath& path,
                                 bool shouldCleanRedundant, int i, int j);
    static void AddTriangleBlockCommand(Commands& list, int size, int i, int j, int dir);
    static void AddFilledTriangleCommand(Commands& list, int size, int i, int j, bool isUp);
    static void AddFollowTriangleCommand(Commands& list, int size, int i, int j, bool isUp);

    int _attemptCap = kDefaultAttemptCap;
    int _lastAttempts = 0;
};
