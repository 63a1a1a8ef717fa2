/*
 * Builds mazes on ring, square, hexagonal and triangular grids and returns them as lists of build
 * commands. Most generators set up an adjacency, let FindPath search a random corridor from the
 * centre (vertex 0) or a drawn start cell to the exit (the last vertex), and then emit walls plus
 * whatever fill, corner or guide records the cohort flags ask for. The two GenerateBaseOf
 * functions skip the search and emit guide records for centre cells only. All draws come from the
 * shared SeededRandom state, so their number and order are part of what a seed produces.
 */
#include "maze/graph/MazeGraph.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "common/Cohort.h"
#include "engine/platform/SeededRandom.h"
#include "maze/graph/HexaGrid.h"
#include "maze/graph/RingGrid.h"
#include "maze/graph/SquareGrid.h"
#include "maze/graph/TriangleGrid.h"

using engine::SeededRandom;
using engine::Vec2;

// ---- path search ----------------------------------------------------------

namespace {

// Guide cells come in path order from its start; a path started in a blind
// corridor runs through the centre, and the first guide cell after it is
// marked so that the maze can close the centre behind the blind corridor.
void MarkPastCentre(MazeGraph::Commands& list, size_t first, const std::vector<int>& vs) {
    const auto centre = std::find(vs.begin(), vs.end(), 0);
    if (centre == vs.end()) return;
    // The entries behind 0 in vs are the cells walked before the centre, so their count is the
    // offset of the first guide cell after it. With vs = exit, 5, 0, 8, 9 the guide cells are 9,
    // 8, 5, the count is 2 and cell 5 is marked.
    const size_t k = first + static_cast<size_t>(vs.end() - centre - 1);
    // If no guide cell follows the centre, k equals list.size() and nothing is marked.
    if (k < list.size()) list[k].pastCentre = true;
}

// Randomised depth-first search toward the exit (the last vertex). A
// vertex's candidates are its unused neighbours when it is entered, taken in
// random order (one draw each, even for the last one); `used` is never
// cleared on the way back. On success the path runs from the exit back to
// the start. Iterative, with one stamp per attempt instead of clearing
// `used`, and the random state kept in registers: the draws are exactly
// those of the plain recursive search, only cheaper.
class PathSearch {
public:
    // Sizes the buffers once, so that the attempts can reuse them. The adjacency is held by
    // reference and must outlive the search.
    explicit PathSearch(const MazeAdjacency& mat)
        : _mat(mat), _exit(mat.VertexCount() - 1), _used(static_cast<size_t>(mat.VertexCount())) {
        // Every vertex is entered at most once per attempt: its row and one
        // frame each is the most the stacks can hold.
        const auto n = static_cast<size_t>(mat.VertexCount());
        _frames.resize(n + 1);
        _candidates.resize(
            static_cast<size_t>(mat.RowEnd(mat.VertexCount() - 1) - mat.RowBegin(0)) + 1);
        // The divisor in Run is a candidate count, which cannot exceed the widest row. Entry 0 of
        // the table stays unused, because Run drops a frame with no candidates before it draws.
        std::ptrdiff_t widest = 1;
        for (int v = 0; v < mat.VertexCount(); ++v)
            widest = std::max(widest, mat.RowEnd(v) - mat.RowBegin(v));
        _reciprocal.resize(static_cast<size_t>(widest) + 1);
        // This is 2^64 / d rounded up, without needing 2^64 itself. For d = 1 the sum wraps to 0,
        // and Remainder then gives 0, which is right for that divisor.
        for (size_t d = 1; d < _reciprocal.size(); ++d) _reciprocal[d] = ~std::uint64_t{0} / d + 1;
    }

    // A fresh attempt: nothing used but the blocked vertices.
    void Reset(const std::vector<int>& blocked) {
        // A vertex is used when its entry equals the current stamp, so raising the stamp frees all
        // of them at once.
        if (++_stamp == 0) {  // wrapped: old stamps could read as this one
            std::fill(_used.begin(), _used.end(), 0u);
            _stamp = 1;
        }
        for (int v : blocked) _used[static_cast<size_t>(v)] = _stamp;
    }

    // Appends the path to foundVs, or leaves it untouched when the exit is not reached. Reset must
    // come before each Run, or the vertices of the last attempt would still count as used. If
    // start is the exit, no frame is made and the path is that one vertex.
    void Run(int start, std::vector<int>& foundVs) {
        _depth = 0;
        _listed = 0;
        // The draws advance this local copy. Anything else drawn from SeededRandom before SetState
        // below would be overwritten.
        SeededRandom::State r = SeededRandom::GetState();
        bool found = Enter(start);
        while (!found && _depth > 0) {
            Frame& f = _frames[_depth - 1];
            if (f.count == 0) {
                // Gives the frame's part of _candidates back. The lists lie one behind the other
                // in frame order, so only the top one can be released.
                _listed = f.begin;
                --_depth;
                continue;
            }
            // RangeInt(0, count) of SeededRandom.
            const int k = Remainder(SeededRandom::Step(r), f.count);
            int* c = _candidates.data() + f.begin;
            const int next = c[k];
            // Taking entry 0 of 4, 7, 9 must leave 7, 9: the carry starts as 9, replaces 7, and 7
            // then replaces 4. The order has to survive because k is an index into it; swapping
            // the last entry in would change which neighbours later draws pick.
            --f.count;
            // The rest close up in order; carried from the end, a few
            // register moves rather than a library call.
            for (int i = f.count - 1, carry = c[f.count]; i >= k; --i) {
                const int held = c[i];
                c[i] = carry;
                carry = held;
            }
            // A neighbour used since this vertex was entered was fully
            // searched then (or the exit would have been found): entering it
            // again would list no candidate and draw nothing.
            if (_used[static_cast<size_t>(next)] == _stamp) continue;
            found = Enter(next);
        }
        // Stored before the early return, so that a failed search uses up its draws too and the
        // next attempt gets new numbers.
        SeededRandom::SetState(r);
        if (!found) return;
        foundVs.push_back(_exit);
        // The frames still on the stack are the path itself; the top one is the vertex from which
        // the exit was reached.
        for (int d = _depth - 1; d >= 0; --d) foundVs.push_back(_frames[d].v);
    }

private:
    // One vertex of the current path. Its untried candidates are the count entries of _candidates
    // from begin on; count shrinks as they are taken, begin stays.
    struct Frame {
        int v, begin, count;
    };

    // a % d without a division (Lemire's remainder, exact for every 32-bit a
    // and divisor): the high word of (M * a mod 2^64) * d, M = 2^64 / d
    // rounded up.
    int Remainder(std::uint32_t a, int d) const {
        // The product wraps on purpose: what is left is the fraction of a / d, scaled by 2^64. For
        // a = 7 and d = 3 that is about a third of 2^64, and times 3 its high word is 1, which is
        // 7 % 3.
        const std::uint64_t low = _reciprocal[static_cast<size_t>(d)] * a;
        const auto ud = static_cast<std::uint64_t>(d);
#ifdef __SIZEOF_INT128__
        __extension__ using Wide = unsigned __int128;
        return static_cast<int>((static_cast<Wide>(low) * ud) >> 64);
#else  // 32-bit targets: the high word from two halves
        // The divisor comes from a positive int and each half is below 2^32, so neither the
        // products nor their sum overflow 64 bits.
        return static_cast<int>(((low >> 32) * ud + ((low & 0xFFFFFFFFu) * ud >> 32)) >> 32);
#endif
    }

    // True at the exit; otherwise lists v's candidates.
    bool Enter(int v) {
        // The exit gets neither a stamp nor a frame, so its own neighbours are never read.
        if (v == _exit) return true;
        _used[static_cast<size_t>(v)] = _stamp;
        int* out = _candidates.data() + _listed;
        int count = 0;
        // Written always, kept when unused: no branch to mispredict.
        for (const int* i = _mat.RowBegin(v); i != _mat.RowEnd(v); ++i) {
            // A used neighbour does not advance count, so the next one overwrites it: from 3, 5, 8
            // with 5 used, 3, 8 remain.
            out[count] = *i;
            count += _used[static_cast<size_t>(*i)] != _stamp;
        }
        _frames[_depth++] = {v, _listed, count};
        _listed += count;
        return false;
    }

    const MazeAdjacency& _mat;
    const int _exit;
    std::vector<unsigned> _used;
    unsigned _stamp = 0;
    std::vector<Frame> _frames;
    std::vector<int> _candidates;
    std::vector<std::uint64_t> _reciprocal;  // M of Remainder, by divisor
    int _depth = 0;                          // frames in use
    int _listed = 0;                         // candidates in use
};

}  // namespace

// The path starts at the exit, so the index of 0 is the number of steps between exit and centre,
// and at least q are asked for. The blind part beyond the centre does not count. A path without
// the centre, or an empty one, fails for every q.
bool MazeGraph::PassesCentreTest(const std::vector<int>& foundVs, int q) {
    for (std::size_t i = static_cast<std::size_t>(q); i < foundVs.size(); ++i)
        if (foundVs[i] == 0) return true;
    return false;
}

bool MazeGraph::DeadEndMode(bool isDeadEndPresent) {
    return isDeadEndPresent && !HasCohortFlag(cohort::NoDeadend);
}

// Returns a MazePath in every case; after a failed search it holds the longest corridor that
// passed the centre test, or none. With required below 1 nothing is searched or drawn and the path
// is empty, which happens for a minDist of 5 or less wherever the generator subtracts 5 from it.
MazePath MazeGraph::FindPath(const MazeAdjacency& mat, const SearchRule& rule) {
    _lastAttempts = 0;
    std::vector<int> path;
    if (rule.required == 0) std::fputs("BAD!\n", stderr);
    if (rule.required >= 1 && !RunAttempts(mat, rule, path))
        std::fprintf(stderr, "maze graph: no corridor of the required length after %d attempts\n",
                     _lastAttempts);
    return MazePath(mat.VertexCount(), std::move(path), rule.diagonalPassage);
}

// Attempts until the length rule is met; false at the cap, with `best` the
// longest path that passed the centre test (or empty).
bool MazeGraph::RunAttempts(const MazeAdjacency& mat, const SearchRule& rule,
                            std::vector<int>& best) {
    const int n = mat.VertexCount();
    PathSearch search(mat);
    std::vector<int> foundVs;
    foundVs.reserve(static_cast<size_t>(n));
    int required = rule.required;
    while (_lastAttempts < _attemptCap) {
        ++_lastAttempts;
        search.Reset(rule.blocked);
        foundVs.clear();
        // Drawn even when the search starts at the centre, so that both modes use the same number
        // of draws here.
        const int start = SeededRandom::RangeInt(rule.startMin, rule.startMax);
        search.Run(rule.deadEnd ? start : 0, foundVs);
        // Multiplied before the integer division: 32 with 4 / 5 gives 128 / 5 = 25 steps. An
        // attempt turned down here leaves required as it is.
        if (!PassesCentreTest(foundVs, required * rule.acceptNum / rule.acceptDen)) continue;
        if (foundVs.size() > best.size()) best = foundVs;
        const int length = static_cast<int>(foundVs.size());
        if (rule.decreasing ? length >= required : length > required) {
            // Needed although best was updated above, because with a falling requirement the
            // accepted path can be shorter than an earlier one. From 50, the lengths 47, 40, 40,
            // 40 lower the requirement to 46, and a path of 46 then replaces the one of 47.
            best = foundVs;
            return true;
        }
        // Reached only by paths that passed the centre test but were too short. The lower value
        // also eases the centre test of the next attempt.
        if (rule.decreasing) --required;
    }
    return false;
}

// ---- ring and boss mazes ----------------------------------------------------

MazeGraph::Commands MazeGraph::GenerateBasic(int layers, int anglesCnt, bool shouldCleanRedundant,
                                             int minDist, bool isDeadEndPresent) {
    const bool deadEnd = DeadEndMode(isDeadEndPresent);
    if (deadEnd) {
        layers = std::max(layers, 4);
        anglesCnt = std::max(anglesCnt, 9);
    }
    const int cells = layers * anglesCnt;
    SearchRule rule;
    // With dead ends, 3 layers of 8 become 4 of 9, so cells is 36 and a minDist of 40 gives
    // min(35, 32) = 32. The cap keeps the requirement below the cell count.
    rule.required = std::min(minDist - 5, cells - 4);
    rule.acceptNum = 4;
    rule.acceptDen = 5;
    rule.startMin = anglesCnt + 1;
    rule.startMax = cells + 2;
    rule.decreasing = true;
    // The step shares 12 among the layers: 4 layers give 3.0, 6 give 2.0.
    const RingShape shape{layers, anglesCnt, 12.0f / static_cast<float>(layers), true};
    return GenerateRing(shape, shouldCleanRedundant, deadEnd, std::move(rule));
}

MazeGraph::Commands MazeGraph::GenerateBoss(int layers, int minDist, bool shouldCleanRedundant,
                                            bool isDeadEndPresent) {
    const int cells = layers * 10;
    SearchRule rule;
    // Five layers have 50 cells, so a minDist of 60 is cut to 46, and the centre must at first lie
    // 46 * 3 / 5 = 27 steps from the exit.
    rule.required = std::min(minDist, cells - 4);
    rule.acceptNum = 3;
    rule.acceptDen = 5;
    rule.startMin = 11;
    rule.startMax = cells + 2;
    rule.decreasing = true;
    const RingShape shape{layers, 10, 3.0f, false};
    return GenerateRing(shape, shouldCleanRedundant, DeadEndMode(isDeadEndPresent),
                        std::move(rule));
}

// The common part of basic and boss mazes. RingEdges may draw random numbers and must stay ahead
// of FindPath, or the same seed would give another maze.
MazeGraph::Commands MazeGraph::GenerateRing(const RingShape& shape, bool shouldCleanRedundant,
                                            bool deadEnd, SearchRule rule) {
    const RingGrid grid(shape.layers, shape.angles, shape.step);
    MazeAdjacency mat = RingEdges(grid, deadEnd, shape.nineCellOverride);
    rule.deadEnd = deadEnd;
    const MazePath path = FindPath(mat, rule);
    Commands list;
    AddRingBoundaries(list, grid, path);
    AddRingWalls(list, grid, path, shouldCleanRedundant);
    if (HasCohortFlag(cohort::Filled)) AddRingFilled(list, grid, path);
    if (HasCohortFlag(cohort::Corners)) AddRingCorners(list, grid, path);
    if (HasCohortFlag(cohort::Follow)) AddRingFollow(list, grid, path);
    return list;
}

// Neighbouring cells joined both ways, the outer ring one way into the exit,
// the centre opening into one cell, or two in dead-end mode (two draws).
MazeAdjacency MazeGraph::RingEdges(const RingGrid& grid, bool deadEnd, bool nineCellOverride) {
    const int a = grid.Angles();
    MazeAdjacency mat(grid.VertexCount());
    mat.SetDiagonal();
    if (deadEnd) {
        // RangeInt leaves out its upper bound, so d is 2 or 3 and c is a - 1 or a.
        int d = SeededRandom::RangeInt(2, 4);
        int c = SeededRandom::RangeInt(a - 1, a + 1);
        // The fixed values replace the drawn ones only after both draws, so the random sequence is
        // the same with the override or without.
        if (nineCellOverride && a == 9) {
            d = 1;
            c = 9;
        }
        mat.Join(0, d);
        mat.Join(0, c);
    } else {
        mat.Join(0, 1);
    }
    // One way is enough, since the search stops at the exit.
    for (int k = 0; k < a; ++k) mat.JoinOneWay(grid.Cell(grid.Layers() - 1, k), grid.Exit());
    for (int layer = 0; layer < grid.Layers(); ++layer)
        for (int k = 0; k < a; ++k) {
            if (layer + 1 < grid.Layers()) mat.Join(grid.Cell(layer, k), grid.Cell(layer + 1, k));
            mat.Join(grid.Cell(layer, k), grid.Cell(layer, (k + 1) % a));
        }
    mat.Finish();
    return mat;
}

// The innermost and outermost arcs stay wherever the corridor does not
// cross them, cleaning or not.
void MazeGraph::AddRingBoundaries(Commands& list, const RingGrid& grid, const MazePath& path) {
    const int outer = grid.Layers() - 1;
    for (int k = 0; k < grid.Angles(); ++k)
        if (!path.Passage(0, grid.Cell(0, k)))
            list.push_back(
                MazeBuildCommand().AssignLerp(grid.Radius(0), grid.ArcStart(k), grid.ArcEnd(k)));
    for (int k = 0; k < grid.Angles(); ++k)
        if (!path.Passage(grid.Cell(outer, k), grid.Exit()))
            list.push_back(MazeBuildCommand().AssignLerp(grid.Radius(grid.Layers()),
                                                         grid.ArcStart(k), grid.ArcEnd(k)));
}

// Each cell answers for its outer arc and its right side, so a wall shared by two cells is emitted
// once. The outermost arcs are left to AddRingBoundaries.
void MazeGraph::AddRingWalls(Commands& list, const RingGrid& grid, const MazePath& path,
                             bool shouldCleanRedundant) {
    const int a = grid.Angles();
    for (int layer = 0; layer < grid.Layers(); ++layer)
        for (int k = 0; k < a; ++k) {
            const int v = grid.Cell(layer, k);
            if (layer + 1 < grid.Layers() &&
                path.IsWall(v, grid.Cell(layer + 1, k), shouldCleanRedundant))
                list.push_back(MazeBuildCommand().AssignLerp(grid.Radius(layer + 1),
                                                             grid.ArcStart(k), grid.ArcEnd(k)));
            if (path.IsWall(v, grid.Cell(layer, (k + 1) % a), shouldCleanRedundant))
                list.push_back(MazeBuildCommand().AssignBlock(
                    grid.Radius(layer), grid.Radius(layer + 1), grid.RightSide(k)));
        }
}

void MazeGraph::AddRingFilled(Commands& list, const RingGrid& grid, const MazePath& path) {
    for (int layer = 0; layer < grid.Layers(); ++layer)
        for (int k = 0; k < grid.Angles(); ++k)
            if (!path.OnPath(grid.Cell(layer, k)))
                list.push_back(MazeBuildCommand().AssignFilledArc(
                    grid.Radius(layer), grid.Radius(layer + 1), grid.ArcStart(k), grid.ArcEnd(k)));
}

void MazeGraph::AddRingCorners(Commands& list, const RingGrid& grid, const MazePath& path) {
    for (int layer = 0; layer < grid.Layers(); ++layer)
        for (int k = 0; k < grid.Angles(); ++k)
            if (path.OnPath(grid.Cell(layer, k))) AddRingCellCorners(list, grid, path, layer, k);
}

// Rounded corners where a closed side of a corridor cell meets its closed
// inner or outer arc; inner corner first, then outer, left side then right.
void MazeGraph::AddRingCellCorners(Commands& list, const RingGrid& grid, const MazePath& path,
                                   int layer, int k) {
    const int a = grid.Angles();
    const int v = grid.Cell(layer, k);
    // The innermost ring borders the centre and the outermost the exit, so the corridor's openings
    // there count as passages too.
    const int inner = layer == 0 ? 0 : grid.Cell(layer - 1, k);
    const int outer = layer == grid.Layers() - 1 ? grid.Exit() : grid.Cell(layer + 1, k);
    // Adding a before the modulo keeps the left index from going negative: k = 0 with a = 10 gives
    // 9.
    const int sides[2] = {grid.Cell(layer, (k + a - 1) % a), grid.Cell(layer, (k + 1) % a)};
    const float angles[2] = {grid.LeftSide(k), grid.RightSide(k)};
    for (int s = 0; s < 2; ++s) {
        // An open side has no corner at either end. Passage is asked rather than IsWall, so the
        // corners do not depend on whether redundant walls are cleaned.
        if (path.Passage(v, sides[s])) continue;
        const bool isLeft = s == 0;
        if (!path.Passage(v, inner))
            list.push_back(
                MazeBuildCommand().AssignCornerArc(grid.Radius(layer), angles[s], isLeft, false));
        if (!path.Passage(v, outer))
            list.push_back(MazeBuildCommand().AssignCornerArc(grid.Radius(layer + 1), angles[s],
                                                              isLeft, true));
    }
}

void MazeGraph::AddRingFollow(Commands& list, const RingGrid& grid, const MazePath& path) {
    const std::vector<int>& vs = path.Vertices();
    // Taken before the loop because the list already holds other records. MarkPastCentre counts
    // from here and needs exactly one record per path cell, in walking order.
    const size_t first = list.size();
    for (auto it = vs.rbegin(); it != vs.rend(); ++it) {
        if (*it == 0 || *it == grid.Exit()) continue;
        const int layer = grid.LayerOf(*it);
        const int k = grid.AngleOf(*it);
        list.push_back(MazeBuildCommand().AssignFollowArc(
            grid.Radius(layer), grid.Radius(layer + 1), grid.ArcStart(k), grid.ArcEnd(k)));
    }
    MarkPastCentre(list, first, vs);
}

// ---- square mazes -----------------------------------------------------------

MazeGraph::Commands MazeGraph::GenerateSquare(int size, int centreSize, bool shouldCleanRedundant,
                                              int minDist, bool isDeadEndPresent) {
    const SquareGrid grid(size, centreSize);
    const int s = grid.Size();
    const int n = grid.VertexCount();
    MazeAdjacency mat = SquareEdges(grid);
    SearchRule rule;
    // Not limited by the cell count as in the ring mazes, so minDist has to suit the grid.
    rule.required = minDist - 5;
    // The range includes n - 1, the exit. A path started there does not hold the centre, so the
    // centre test turns it down and another attempt follows.
    rule.startMin = n / 2;
    rule.startMax = n;
    rule.deadEnd = DeadEndMode(isDeadEndPresent);
    // The corridor never runs through a corner cell.
    rule.blocked = {grid.Vertex(0, 0), grid.Vertex(0, s - 1), grid.Vertex(s - 1, 0),
                    grid.Vertex(s - 1, s - 1)};
    const MazePath path = FindPath(mat, rule);
    Commands list;
    AddSquareWalls(list, grid, path, shouldCleanRedundant);
    if (HasCohortFlag(cohort::Filled))
        for (int i = 0; i < s; ++i)
            for (int j = 0; j < s; ++j)
                if (!path.OnPath(grid.Vertex(i, j))) AddFilledRectCommand(list, s, i, j);
    if (HasCohortFlag(cohort::Follow)) {
        // Turns a vertex number back into row and column. The centre cells share number 0 and
        // overwrite one another's entry, which does not matter because 0 is skipped below.
        std::vector<std::pair<int, int>> cellOf(n);
        for (int i = 0; i < s; ++i)
            for (int j = 0; j < s; ++j) cellOf[grid.Vertex(i, j)] = {i, j};
        const std::vector<int>& vs = path.Vertices();
        const size_t first = list.size();
        for (auto it = vs.rbegin(); it != vs.rend(); ++it)
            if (*it != 0 && *it != grid.Exit())
                AddFollowRectCommand(list, s, cellOf[*it].first, cellOf[*it].second);
        MarkPastCentre(list, first, vs);
    }
    return list;
}

// Ordinary neighbours joined; the centre opens only upward, never in the
// middle column; every border cell opens to the exit.
MazeAdjacency MazeGraph::SquareEdges(const SquareGrid& grid) {
    const int s = grid.Size();
    const int exit = grid.Exit();
    MazeAdjacency mat(grid.VertexCount());
    for (int i = 0; i < s; ++i)
        for (int j = 0; j < s; ++j) {
            const int v = grid.Vertex(i, j);
            if (i == 0) {
                mat.Join(v, exit);
            } else {
                const int u = grid.Vertex(i - 1, j);
                // A centre cell above v rules the join out, so the centre cannot be entered from
                // below. With s = 9 and the centre on columns 3 to 5, it opens upward at columns 3
                // and 5 but not at 4.
                if (u != 0 && (v != 0 || j != s / 2)) mat.Join(v, u);
            }
            if (j == 0) {
                mat.Join(v, exit);
            } else {
                const int u = grid.Vertex(i, j - 1);
                if (u != 0 && v != 0) mat.Join(v, u);
            }
            if (i == s - 1 || j == s - 1) mat.Join(v, exit);
        }
    mat.SetDiagonal();
    mat.Finish();
    return mat;
}

// Each cell emits its upper and left sides, and the last row and column their outer ones, so a
// shared side comes up once. A corner cell has two sides toward the exit but gets one answer for
// both, so a corridor leaving there would open both; GenerateSquare lists the corners as blocked.
void MazeGraph::AddSquareWalls(Commands& list, const SquareGrid& grid, const MazePath& path,
                               bool shouldCleanRedundant) {
    const int s = grid.Size();
    const int exit = grid.Exit();
    const auto wall = [&](int a, int b) { return path.IsWall(a, b, shouldCleanRedundant); };
    for (int i = 0; i < s; ++i)
        for (int j = 0; j < s; ++j) {
            const int v = grid.Vertex(i, j);
            const int up = i > 0 ? grid.Vertex(i - 1, j) : exit;
            const int left = j > 0 ? grid.Vertex(i, j - 1) : exit;
            if ((v != 0 || up != 0) && wall(v, up)) AddBlockCommand(list, s, i, j, 1);
            if ((v != 0 || left != 0) && wall(v, left)) AddBlockCommand(list, s, i, j, 0);
            if (i == s - 1 && wall(v, exit)) AddBlockCommand(list, s, i, j, 3);
            if (j == s - 1 && wall(v, exit)) AddBlockCommand(list, s, i, j, 2);
        }
}

// dir is 0 for left, 1 for up, 2 for right and 3 for down; other values add nothing. Up means
// larger y and the smaller row index. A cell centred at (2, 1) with half 0.5 has its left side
// from (1.5, 0.5) to (1.5, 1.5).
void MazeGraph::AddBlockCommand(Commands& list, int size, int i, int j, int dir) {
    const Vec2 c = SquareGrid::Centre(size, i, j);
    const float half = SquareGrid::Half(size);
    const Vec2 lowLeft{c.x - half, c.y - half};
    const Vec2 upLeft{c.x - half, c.y + half};
    const Vec2 lowRight{c.x + half, c.y - half};
    const Vec2 upRight{c.x + half, c.y + half};
    switch (dir) {
        case 0:
            list.push_back(MazeBuildCommand().AssignSegment(lowLeft, upLeft));
            break;
        case 1:
            list.push_back(MazeBuildCommand().AssignSegment(upLeft, upRight));
            break;
        case 2:
            list.push_back(MazeBuildCommand().AssignSegment(lowRight, upRight));
            break;
        case 3:
            list.push_back(MazeBuildCommand().AssignSegment(lowLeft, lowRight));
            break;
        default:
            break;
    }
}

// The middle line is computed as (row, column) pairs; the record exchanges
// them back into (x, y).
void MazeGraph::AddFilledRectCommand(Commands& list, int size, int i, int j) {
    // For a centre at (2, 1) and half 0.5 the pairs are (1, 1.5) and (1, 2.5), which stand for the
    // points (1.5, 1) and (2.5, 1).
    const Vec2 c = SquareGrid::Centre(size, i, j);
    const float half = SquareGrid::Half(size);
    list.push_back(MazeBuildCommand().AssignFilledRect({c.y, c.x - half}, {c.y, c.x + half}));
}

void MazeGraph::AddFollowRectCommand(Commands& list, int size, int i, int j) {
    const Vec2 c = SquareGrid::Centre(size, i, j);
    const float half = SquareGrid::Half(size);
    list.push_back(MazeBuildCommand().AssignFollowRect({c.y, c.x - half}, {c.y, c.x + half}));
}

// ---- hexagonal mazes --------------------------------------------------------

MazeGraph::Commands MazeGraph::GenerateHexa(int size, bool shouldCleanRedundant, int minDist,
                                            bool isDeadEndPresent) {
    const HexaGrid grid(size);
    const int s = grid.Size();
    const int n = grid.VertexCount();
    MazeAdjacency mat = HexaEdges(grid);
    SearchRule rule;
    rule.required = minDist - 5;
    rule.acceptNum = 3;
    rule.acceptDen = 5;
    // Gives 1 to n - 2, so neither the centre nor the exit can be drawn as the start.
    rule.startMin = 1;
    rule.startMax = n - 1;
    rule.deadEnd = DeadEndMode(isDeadEndPresent);
    // AddHexaWalls also asks IsWall about two centre cells, both vertex 0, a pair the square and
    // triangle code skips beforehand. The answer for a vertex paired with itself therefore has to
    // come from MazePath, which receives this setting.
    rule.diagonalPassage = true;
    const MazePath path = FindPath(mat, rule);
    Commands list;
    for (int i = 0; i < s; ++i)
        for (int j = 0; j < grid.RowLength(i); ++j)
            AddHexaWalls(list, grid, path, shouldCleanRedundant, i, j);
    if (HasCohortFlag(cohort::Filled))
        for (int i = 0; i < s; ++i)
            for (int j = 0; j < grid.RowLength(i); ++j)
                if (!path.OnPath(grid.Vertex(i, j))) AddFilledHexaCommand(list, s, i, j);
    if (HasCohortFlag(cohort::Follow)) {
        std::vector<std::pair<int, int>> cellOf(n);
        for (int i = s - 1; i >= 0; --i)
            for (int j = grid.RowLength(i) - 1; j >= 0; --j) cellOf[grid.Vertex(i, j)] = {i, j};
        const std::vector<int>& vs = path.Vertices();
        const size_t first = list.size();
        for (auto it = vs.rbegin(); it != vs.rend(); ++it)
            if (*it != 0 && *it != grid.Exit())
                AddFollowHexaCommand(list, s, cellOf[*it].first, cellOf[*it].second);
        MarkPastCentre(list, first, vs);
    }
    return list;
}

// Emits the middle cell and its six neighbours, without any search or draw. With s = 9, m is 4 and
// the cells are (3, 3), (3, 4), (4, 3), (4, 4), (4, 5), (5, 3) and (5, 4).
MazeGraph::Commands MazeGraph::GenerateBaseOfHexa(int size) {
    const int s = HexaGrid::AdjustSize(size);
    const int m = s / 2;
    const int cells[7][2] = {{m - 1, m - 1}, {m - 1, m},     {m, m - 1}, {m, m},
                             {m, m + 1},     {m + 1, m - 1}, {m + 1, m}};
    Commands list;
    for (const auto& c : cells) AddFollowHexaCommand(list, s, c[0], c[1]);
    return list;
}

// Ordinary neighbours joined; the centre opens at two opposite sides only,
// into (m - 2, m) and (m + 2, m); every border cell opens to the exit.
MazeAdjacency MazeGraph::HexaEdges(const HexaGrid& grid) {
    const int s = grid.Size();
    const int m = grid.Middle();
    const int exit = grid.Exit();
    MazeAdjacency mat(grid.VertexCount());
    // Passes over any pair that touches the centre, so the two joins with 0 below are its only
    // openings.
    const auto joinCells = [&](int v, int u) {
        if (v != 0 && u != 0) mat.Join(v, u);
    };
    for (int i = 0; i < s; ++i)
        for (int j = 0; j < grid.RowLength(i); ++j) {
            const int v = grid.Vertex(i, j);
            if (i == 0) {
                mat.Join(v, exit);
            } else {
                // Up to the middle row the upper neighbours of j are j - 1 and j, past it j and j
                // + 1. The bound leaves out a last cell that has nothing at j in the row above.
                if (j < grid.RowLength(i - 1)) joinCells(v, grid.Vertex(i - 1, j));
                if (i > m) joinCells(v, grid.Vertex(i - 1, j + 1));
                if (i <= m && j >= 1) joinCells(v, grid.Vertex(i - 1, j - 1));
            }
            // True for a single cell of the scan, so the join is made once. With m = 4 the centre
            // opens into (2, 4) here and (6, 4) on the next line.
            if (j == m && i == m - 1) mat.Join(0, grid.Vertex(m - 2, m));
            if (j == m && i == m + 1) mat.Join(0, grid.Vertex(m + 2, m));
            if (j == 0)
                mat.Join(v, exit);
            else
                joinCells(v, grid.Vertex(i, j - 1));
            if (i == s - 1 || j == grid.RowLength(i) - 1) mat.Join(v, exit);
        }
    mat.SetDiagonal();
    mat.Finish();
    return mat;
}

// The sides of cell (i, j) toward its upper and left neighbours, and its
// border sides. A cell through which the corridor leaves gets none of its
// border sides, so its whole border edge is the gap.
void MazeGraph::AddHexaWalls(Commands& list, const HexaGrid& grid, const MazePath& path,
                             bool shouldCleanRedundant, int i, int j) {
    const int s = grid.Size();
    const int m = grid.Middle();
    const int exit = grid.Exit();
    const int v = grid.Vertex(i, j);
    const auto wall = [&](int u) { return path.IsWall(v, u, shouldCleanRedundant); };
    // Sides 0 and 1 face the row above, 3 and 4 the row below, 5 the cell before and 2 the cell
    // after.
    const auto add = [&](int dir) { AddHexaSegment(list, s, i, j, dir); };
    if (i == 0 && wall(exit)) {
        add(0);
        add(1);
    }
    if (i > 0 && j < grid.RowLength(i - 1) && wall(grid.Vertex(i - 1, j))) add(i <= m ? 1 : 0);
    if (i > m && wall(grid.Vertex(i - 1, j + 1))) add(1);
    if (i > 0 && i <= m && j >= 1 && wall(grid.Vertex(i - 1, j - 1))) add(0);
    if (j == 0 && wall(exit)) {
        add(5);
        // Up to the middle row the first cell also has a free upper side, from the middle row on a
        // free lower one. In the middle row both tests hold and the cell gets three sides.
        if (i <= m) add(0);
        if (i >= m) add(4);
    }
    if (j > 0 && wall(grid.Vertex(i, j - 1))) add(5);
    if (i == s - 1 && wall(exit)) {
        add(3);
        add(4);
    }
    if (j == grid.RowLength(i) - 1 && wall(exit)) {
        add(2);
        if (i <= m) add(1);
        if (i >= m) add(3);
    }
}

// The side's ends are computed as (column, row) pairs; the record exchanges
// them into (x, y) = (row, column).
void MazeGraph::AddHexaSegment(Commands& list, int size, int i, int j, int dir) {
    // Neighbouring sides must end in the same corner. With c = r = 0, hw = 2 and qr = 1, side 1
    // runs from (0, 2) to (2, 1) and side 2 from (2, -1) to (2, 1).
    const Vec2 cr = HexaGrid::ColumnRow(size, i, j);
    const float c = cr.x;
    const float r = cr.y;
    const float hw = HexaGrid::HalfWidth(size);
    const float qr = HexaGrid::QuarterRise(size);
    const auto add = [&](Vec2 a, Vec2 b) {
        list.push_back(MazeBuildCommand().AssignRSegment(a, b));
    };
    switch (dir) {
        case 0:
            add({c, r + hw}, {c - hw, r + qr});
            break;
        case 1:
            add({c, r + hw}, {c + hw, r + qr});
            break;
        case 2:
            add({c + hw, r - qr}, {c + hw, r + qr});
            break;
        case 3:
            add({c, r - hw}, {c + hw, r - qr});
            break;
        case 4:
            add({c, r - hw}, {c - hw, r - qr});
            break;
        case 5:
            add({c - hw, r - qr}, {c - hw, r + qr});
            break;
        default:
            break;
    }
}

void MazeGraph::AddFilledHexaCommand(Commands& list, int size, int i, int j) {
    const Vec2 cr = HexaGrid::ColumnRow(size, i, j);
    // The pair is exchanged here, before the call, while AddHexaSegment passes (column, row) and
    // leaves that to the record.
    list.push_back(MazeBuildCommand().AssignFilledHexa({cr.y, cr.x}, 2 * HexaGrid::Radius(size)));
}

void MazeGraph::AddFollowHexaCommand(Commands& list, int size, int i, int j) {
    const Vec2 cr = HexaGrid::ColumnRow(size, i, j);
    list.push_back(MazeBuildCommand().AssignFollowHexa({cr.y, cr.x}, 2 * HexaGrid::Radius(size)));
}

// ---- triangular mazes -------------------------------------------------------

MazeGraph::Commands MazeGraph::GenerateTriangle(int size, bool shouldCleanRedundant, int minDist,
                                                bool isDeadEndPresent) {
    const TriangleGrid grid(size);
    const int s = grid.Size();
    const int n = grid.VertexCount();
    MazeAdjacency mat = TriangleEdges(grid);
    SearchRule rule;
    rule.required = minDist - 5;
    rule.acceptNum = 3;
    rule.acceptDen = 5;
    rule.startMin = n / 2;
    rule.startMax = n;
    rule.deadEnd = DeadEndMode(isDeadEndPresent);
    const MazePath path = FindPath(mat, rule);
    Commands list;
    for (int i = 0; i < s; ++i)
        for (int j = 0; j <= 2 * i; ++j)
            AddTriangleWalls(list, grid, path, shouldCleanRedundant, i, j);
    if (HasCohortFlag(cohort::Filled))
        for (int i = 0; i < s; ++i)
            for (int j = 0; j <= 2 * i; ++j)
                if (!path.OnPath(grid.Vertex(i, j)))
                    AddFilledTriangleCommand(list, s, i, j, j % 2 == 0);
    if (HasCohortFlag(cohort::Follow)) {
        std::vector<std::pair<int, int>> cellOf(n);
        for (int i = 0; i < s; ++i)
            for (int j = 0; j <= 2 * i; ++j) cellOf[grid.Vertex(i, j)] = {i, j};
        const std::vector<int>& vs = path.Vertices();
        const size_t first = list.size();
        for (auto it = vs.rbegin(); it != vs.rend(); ++it)
            if (*it != 0 && *it != grid.Exit()) {
                const auto [i, j] = cellOf[*it];
                AddFollowTriangleCommand(list, s, i, j, j % 2 == 0);
            }
        MarkPastCentre(list, first, vs);
    }
    return list;
}

// Emits only the centre cells, looked for in the three rows around CentreRow. It draws nothing and
// does not look at the cohort flags.
MazeGraph::Commands MazeGraph::GenerateBaseOfTriangle(int size) {
    const TriangleGrid grid(size);
    const int c = grid.CentreRow();
    Commands list;
    for (int i = c - 1; i <= c + 1; ++i)
        for (int j = 0; j <= 2 * i; ++j)
            if (grid.IsCentre(i, j)) AddFollowTriangleCommand(list, grid.Size(), i, j, j % 2 == 0);
    return list;
}

// Ordinary neighbours joined; the centre opens at the two slanted sides of
// its apex cell only; every border side opens to the exit.
MazeAdjacency MazeGraph::TriangleEdges(const TriangleGrid& grid) {
    const int s = grid.Size();
    const int c = grid.CentreRow();
    const int exit = grid.Exit();
    MazeAdjacency mat(grid.VertexCount());
    const auto joinCells = [&](int v, int u) {
        if (v != 0 && u != 0) mat.Join(v, u);
    };
    for (int i = 0; i < s; ++i)
        for (int j = 0; j <= 2 * i; ++j) {
            const int v = grid.Vertex(i, j);
            if (j == 0)
                mat.Join(v, exit);
            else
                joinCells(v, grid.Vertex(i, j - 1));
            if (j == 2 * i) mat.Join(v, exit);
            // An upward cell shares its base with the downward cell at j + 1 in the next row, so
            // (1, 2) meets (2, 3). Downward cells need no case of their own, since that join is
            // made from above.
            if (j % 2 == 0) {
                if (i + 1 < s)
                    joinCells(v, grid.Vertex(i + 1, j + 1));
                else
                    mat.Join(v, exit);
            }
            // True for the apex cell only. With c = 5 that is (4, 4), and the centre opens into
            // (4, 3) and (4, 5). joinCells passes over the centre, so without these joins it would
            // be cut off.
            if (i == c - 1 && j == c - 1) {
                mat.Join(0, grid.Vertex(c - 1, c - 2));
                mat.Join(0, grid.Vertex(c - 1, c));
            }
        }
    mat.SetDiagonal();
    mat.Finish();
    return mat;
}

void MazeGraph::AddTriangleWalls(Commands& list, const TriangleGrid& grid, const MazePath& path,
                                 bool shouldCleanRedundant, int i, int j) {
    const int s = grid.Size();
    const int exit = grid.Exit();
    const int v = grid.Vertex(i, j);
    const bool isUp = j % 2 == 0;
    // Sides inside the centre are left out. All border sides of a cell share one answer, so a
    // corridor leaving through the top cell (0, 0) opens both of its slanted sides.
    const auto wall = [&](int u) {
        return (v != 0 || u != 0) && path.IsWall(v, u, shouldCleanRedundant);
    };
    if (j > 0 && wall(grid.Vertex(i, j - 1))) AddTriangleBlockCommand(list, s, i, j, isUp ? 0 : 1);
    if (j == 0 && wall(exit)) AddTriangleBlockCommand(list, s, i, 0, 0);
    // The right side of the last cell is drawn as the left side of the downward cell that would
    // come next: row 3 has cells 0 to 6, so j is 7.
    if (j == 2 * i && wall(exit)) AddTriangleBlockCommand(list, s, i, 2 * i + 1, 1);
    if (isUp && (i + 1 < s ? wall(grid.Vertex(i + 1, j + 1)) : wall(exit)))
        AddTriangleBlockCommand(list, s, i, j, 2);
}

// dir 0 is the left side of an upward cell, 1 the left side of a downward one and 2 the base of an
// upward one; other values add nothing. The point p lies at mid height: with p = (0, 0), a = 1 and
// a height of 2, dir 0 runs from (-1, -1) to (0, 1).
void MazeGraph::AddTriangleBlockCommand(Commands& list, int size, int i, int j, int dir) {
    const Vec2 p = TriangleGrid::Point(size, i, j);
    const float a = TriangleGrid::HalfSide(size);
    const float h2 = TriangleGrid::Height(size) / 2;
    const auto add = [&](Vec2 p1, Vec2 p2) {
        list.push_back(MazeBuildCommand().AssignSegment(p1, p2));
    };
    switch (dir) {
        case 0:
            add({p.x - a, p.y - h2}, {p.x, p.y + h2});
            break;
        case 1:
            add({p.x, p.y - h2}, {p.x - a, p.y + h2});
            break;
        case 2:
            add({p.x - a, p.y - h2}, {p.x + a, p.y - h2});
            break;
        default:
            break;
    }
}

// isUp must agree with j, even for upward, or the shape would not match the walls around it.
void MazeGraph::AddFilledTriangleCommand(Commands& list, int size, int i, int j, bool isUp) {
    list.push_back(MazeBuildCommand().AssignFilledTriangle(TriangleGrid::Point(size, i, j),
                                                           TriangleGrid::Height(size), isUp));
}

void MazeGraph::AddFollowTriangleCommand(Commands& list, int size, int i, int j, bool isUp) {
    list.push_back(MazeBuildCommand().AssignFollowTriangle(TriangleGrid::Point(size, i, j),
                                                           TriangleGrid::Height(size), isUp));
}
