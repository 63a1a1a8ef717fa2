// Filled cells (cohort::Filled) and guide pieces (cohort::Follow) with their blocks.
#include <algorithm>
#include <cmath>

#include "common/Cohort.h"
#include "maze/FillElement.h"
#include "maze/FollowPart.h"
#include "maze/Maze.h"
#include "maze/MazeGeometry.h"
#include "maze/MazePart.h"

using engine::Vec3;

namespace {

using maze_geometry::kDegToRad;
using maze_geometry::Polar;

// Middle points of opposite sides of a grid cell: the cell is the square
// whose side is their distance.
void PlaceRect(IPoolable* piece, Vec3 p1, Vec3 p2) {
    // Only x and y count towards the side. Midpoints (0, 0) and (0, 3) give a 3 by 3 cell centred
    // on (0, 1.5).
    const float d = glm::length(engine::Vec2(p2.x - p1.x, p2.y - p1.y));
    engine::Transform* t = piece->transform();
    t->SetLocalPosition({(p1.x + p2.x) / 2, (p1.y + p2.y) / 2, 0});
    t->SetLocalScale({d, d, 5});
    // A piece from the shared pool may still hold the angle of an earlier arc or wall, so the
    // rotation is cleared.
    t->SetLocalRotation(engine::Quat(1, 0, 0, 0));
}

}  // namespace

// The blocks hold plain pointers to pooled parts, so the list is dropped together with the pool
// reset. The two middle parts belong to no pool here and have to be hidden by hand.
void Maze::FollowPartsInit() {
    for (Pool* p : {followPartsPool, followTrianglePartsPool, followHexaPartsPool})
        if (p) p->Init();
    _followPartBlocks.clear();
    if (circleMiddleFollowPart) circleMiddleFollowPart->gameObject()->SetActive(false);
    if (squareMiddleFollowPart) squareMiddleFollowPart->gameObject()->SetActive(false);
    _followPartIndex = 0;
}

// Type 0 takes the circle's middle part and type 1 the square's; other types have none. Call it
// once, ahead of any other guide piece.
void Maze::AllocateFollowStart(int type, Vec3 scale) {
    if (!HasCohortFlag(cohort::Follow)) return;
    std::vector<FollowPart*> block;
    FollowPart* middle = type == 0   ? circleMiddleFollowPart
                         : type == 1 ? squareMiddleFollowPart
                                     : nullptr;
    if (middle) {
        middle->gameObject()->SetActive(true);
        middle->transform()->SetLocalScale(scale);
        middle->Init();
        block.push_back(middle);
    }
    // The block is added even when it is empty, so that the front of the list is the start block
    // for all families.
    _followPartBlocks.push_back(std::move(block));
}

// A path started in a blind corridor: the balls leave the centre into it as
// well as toward the exit. The centre closes only after the blind corridor
// has closed behind the balls coming back out of it, or it would shut in
// every ball still in there.
void Maze::MoveStartBlockLast() {
    // With a single block, or none when guides are off, there is nothing to move.
    if (_followPartBlocks.size() < 2) return;
    // Turns S, A, B into A, B, S. A second call would move A instead, so this fits one call per
    // build.
    std::rotate(_followPartBlocks.begin(), _followPartBlocks.begin() + 1, _followPartBlocks.end());
}

// One sector, n >= 5 pieces about 5 degrees wide; a sector crossing 0 is
// built as two halves.
void Maze::SectorPieces(Pool* pool, bool follow, float r1, float r2, float from, float to) {
    // Each half gets its own minimum of five pieces, so 350 to 10 takes ten. Both halves add to
    // the same last block and are therefore enabled together.
    if (from > to) {
        SectorPieces(pool, follow, r1, r2, from, 360);
        SectorPieces(pool, follow, r1, r2, 0, to);
        return;
    }
    const float span = to - from;
    const int n = std::max(5, static_cast<int>(std::floor(span / 5)));
    // The width is taken at the outer radius, so neighbours touch there and overlap further in.
    // For radii 4 and 6 over 90 degrees there are 18 pieces, each about 0.52 wide and 2 high,
    // centred on radius 5.
    const float h = std::tan(span * kDegToRad / (2.0f * n));
    for (int i = 0; i < n; ++i) {
        IPoolable* piece = Take(pool);
        if (!piece) return;
        if (follow) {
            auto* f = static_cast<FollowPart*>(piece);
            f->Init();
            // Covers a caller that reaches this through GenerateFollowArcRec without opening a
            // block first; back() on an empty list would be undefined.
            if (_followPartBlocks.empty()) _followPartBlocks.emplace_back();
            _followPartBlocks.back().push_back(f);
        } else {
            static_cast<MazePart*>(piece)->Init();
        }
        const float theta = from + (span / n) * (i + 0.5f);
        engine::Transform* t = piece->transform();
        t->SetLocalPosition(Polar((r1 + r2) / 2, theta));
        t->SetLocalScale({2 * r2 * h, r2 - r1, 5});
        t->SetLocalEulerAngles({0, 0, -theta});
    }
}

void Maze::GenerateFillArc(float r1, float r2, float from, float to) {
    if (!HasCohortFlag(cohort::Filled)) return;
    SectorPieces(mazeParts, false, r1, r2, from, to);
}

void Maze::GenerateFollowArc(float r1, float r2, float from, float to) {
    if (!HasCohortFlag(cohort::Follow)) return;
    // Opened here and not in SectorPieces, which calls itself for a sector crossing 0 and would
    // otherwise split the arc into two blocks.
    _followPartBlocks.emplace_back();
    GenerateFollowArcRec(r1, r2, from, to);
}

// Adds to the block that is already last, so a caller can put more than one arc into the same
// block.
void Maze::GenerateFollowArcRec(float r1, float r2, float from, float to) {
    SectorPieces(followPartsPool, true, r1, r2, from, to);
}

void Maze::GenerateFillRect(Vec3 p1, Vec3 p2) {
    auto* piece = static_cast<MazePart*>(Take(mazeParts));
    if (!piece) return;
    piece->Init();
    PlaceRect(piece, p1, p2);
}

void Maze::GenerateFollowRect(Vec3 p1, Vec3 p2) {
    if (!HasCohortFlag(cohort::Follow)) return;
    // One block per cell, in the order of the calls, which is the order in which
    // UnlockFollowBlocks works through them.
    _followPartBlocks.emplace_back();
    auto* piece = static_cast<FollowPart*>(Take(followPartsPool));
    if (!piece) return;
    piece->Init();
    PlaceRect(piece, p1, p2);
    _followPartBlocks.back().push_back(piece);
}

// A triangle cell: a little larger than the grid's cell, flipped about x
// when it points down.
static void PlaceTriangle(IPoolable* piece, Vec3 point, float size, bool isUp) {
    // A cell of size 4 gets a scale of 4 * 0.5 + 0.7 = 2.7.
    const float s = size * 0.5f + 0.7f;
    engine::Transform* t = piece->transform();
    t->SetLocalPosition(point);
    t->SetLocalScale({s, s, 1});
    t->SetLocalEulerAngles(isUp ? Vec3(0, 0, 30) : Vec3(180, 0, 30));
}

void Maze::GenerateFilledTriangle(Vec3 point, float size, bool isUp) {
    auto* piece = static_cast<FillElement*>(Take(trianglesPool));
    if (!piece) return;
    piece->Init();
    PlaceTriangle(piece, point, size, isUp);
}

void Maze::GenerateFollowTriangle(Vec3 point, float size, bool isUp, bool overrideLast) {
    if (!HasCohortFlag(cohort::Follow)) return;
    // With overrideLast the triangle joins the last block, as the centre's base cells do;
    // otherwise it starts its own. An empty list gets a block either way, so back() below is
    // valid.
    if (!overrideLast || _followPartBlocks.empty()) _followPartBlocks.emplace_back();
    auto* piece = static_cast<FollowPart*>(Take(followTrianglePartsPool));
    if (!piece) return;
    piece->Init();
    if (!isUp) piece->Rotate();
    PlaceTriangle(piece, point, size, isUp);
    _followPartBlocks.back().push_back(piece);
}

void Maze::GenerateFilledHexa(Vec3 point, float size) {
    auto* piece = static_cast<FillElement*>(Take(hexasPool));
    if (!piece) return;
    piece->Init();
    // A cell of size 3 gets 1.6. The hexagon lies in its local x and z, so y stays at 1.
    const float s = size / 3 + 0.6f;
    piece->transform()->SetLocalPosition(point);
    piece->transform()->SetLocalScale({s, 1, s});
}

void Maze::GenerateFollowHexa(Vec3 point, float size, bool overrideLast) {
    if (!HasCohortFlag(cohort::Follow)) return;
    if (!overrideLast || _followPartBlocks.empty()) _followPartBlocks.emplace_back();
    auto* piece = static_cast<FollowPart*>(Take(followHexaPartsPool));
    if (!piece) return;
    piece->Init();
    // Guide cells come out 0.2 larger in scale than filled ones: size 3 gives 1.8 here against
    // 1.6.
    const float s = size / 3 + 0.8f;
    piece->transform()->SetLocalPosition(point);
    piece->transform()->SetLocalScale({s, 1, s});
    _followPartBlocks.back().push_back(piece);
}
