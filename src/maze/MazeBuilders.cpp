// Wall geometry: segments, arcs of short tangent pieces, radial blocks,
// broken rings, cylinder caps, rounded corners and the backside plates.
#include <algorithm>
#include <cmath>

#include "common/Cohort.h"
#include "maze/Maze.h"
#include "maze/MazeGeometry.h"
#include "maze/MazePart.h"

using engine::Vec2;
using engine::Vec3;

namespace {

using maze_geometry::kDegToRad;
using maze_geometry::Polar;

// Writes position, scale and rotation in full, so nothing from a pooled piece's earlier use
// remains in its transform.
void Place(IPoolable* piece, Vec3 position, Vec3 scale, float zDegrees) {
    engine::Transform* t = piece->transform();
    t->SetLocalPosition(position);
    t->SetLocalScale(scale);
    t->SetLocalEulerAngles({0, 0, zDegrees});
}

}  // namespace

// The wall is centred on the midpoint and overhangs each end by half of additionalDepth. From (0,
// 0) to (3, 4) with the defaults it sits at (1.5, 2), is 5.4 long and is turned about 53 degrees.
void Maze::GenerateSegment(Vec2 p1, Vec2 p2, float depth, float additionalDepth) {
    auto* piece = static_cast<MazePart*>(Take(mazeParts));
    if (!piece) return;
    piece->Init();
    const Vec2 d = p2 - p1;
    Place(piece, {(p1.x + p2.x) / 2, (p1.y + p2.y) / 2, 0},
          {glm::length(d) + additionalDepth, depth, 5}, std::atan2(d.y, d.x) * 57.29578f);
}

void Maze::GenerateLerp(float radius, float angleFrom, float angleTo, float depth, float diff) {
    // An arc that crosses 0 is cut there: 350 to 10 becomes 350 to 360 and 0 to 10.
    if (angleFrom > angleTo) {
        GenerateLerp(radius, angleFrom, 360, depth);
        GenerateLerp(radius, 0, angleTo, depth);
        return;
    }
    const float span = angleTo - angleFrom;
    // At least five pieces, however short the arc: 90 degrees at 4 a piece gives 22, while 10
    // degrees gives 5 rather than 2.
    const int n = std::max(5, static_cast<int>(std::floor(span / diff)));
    // h is the tangent of half a piece's angle. Multiplied by twice the outer radius, it gives the
    // width at which neighbouring straight pieces meet on the outer edge without a gap.
    const float h = std::tan(span * kDegToRad / (2.0f * n));
    const float width = (radius + depth / 2) * 2 * h;
    for (int i = 0; i < n; ++i) {
        auto* piece = static_cast<MazePart*>(Take(mazeParts));
        if (!piece) break;
        piece->Init();
        // The half step puts each piece in the middle of its slice, so the row starts and ends at
        // the arc's own limits.
        const float theta = angleFrom + (span / n) * (i + 0.5f);
        // Maze angles run clockwise and the z rotation counter-clockwise, hence the minus sign.
        Place(piece, Polar(radius, theta), {width, depth, 5}, -theta);
    }
    if (!HasCohortFlag(cohort::Corners)) return;
    // A round cap at each end of the arc, as wide as the wall is deep.
    for (float a : {angleFrom, angleTo}) {
        auto* cap = static_cast<MazePart*>(Take(cylindersParts));
        if (!cap) return;
        cap->Init();
        cap->transform()->SetLocalPosition(Polar(radius, a));
        cap->transform()->SetLocalScale({depth, 2.5f, depth});
    }
}

void Maze::GenerateBlock(float radius1, float radius2, float angle, float depth) {
    if (HasCohortFlag(cohort::Corners)) {
        for (float r : {radius1, radius2}) {
            auto* cap = static_cast<MazePart*>(Take(cylindersParts));
            if (!cap) break;
            cap->Init();
            cap->transform()->SetLocalPosition(Polar(r, angle));
            cap->transform()->SetLocalScale({depth, 2.5f, depth});
        }
        // The piece below adds depth to its length, so pulling both radii in by half of it ends
        // the wall at the cap centres. For radii 5 and 6 at depth 0.8, the length is 0.2 + 0.8 = 1
        // instead of 1.8.
        radius1 += depth / 2;
        radius2 -= depth / 2;
    }
    auto* piece = static_cast<MazePart*>(Take(mazeParts));
    if (!piece) return;
    piece->Init();
    // The further 90 degrees lay the piece's long x axis along the radius instead of across it.
    Place(piece, Polar((radius1 + radius2) / 2, angle), {radius2 - radius1 + depth, depth, 5},
          -(angle + 90));
}

// The list of gaps is taken by value because it is sorted here. chainsCnt must be at least 3 for
// the tangent below to give a usable width.
void Maze::GenerateCircle(float radius, int chainsCnt, std::vector<int> brokenChains, float depth) {
    std::sort(brokenChains.begin(), brokenChains.end());
    const float h = std::tan(3.14159265f / chainsCnt);
    const float width = (radius + depth / 2) * 2 * h;
    // Index into the sorted gaps that advances along with j. Duplicates and negative entries are
    // passed over: 12 chains with {7, 3, 3} lose just pieces 3 and 7.
    size_t b = 0;
    for (int j = 0; j < chainsCnt; ++j) {
        while (b < brokenChains.size() && brokenChains[b] < j) ++b;
        if (b < brokenChains.size() && brokenChains[b] == j) continue;
        auto* piece = static_cast<MazePart*>(Take(mazeParts));
        if (!piece) return;
        piece->Init();
        // Piece j is centred on its angle, so piece 0 sits squarely on +y; GenerateLerp instead
        // starts its first piece at the angle.
        const float theta = (360.0f / chainsCnt) * j;
        Place(piece, Polar(radius, theta), {width, depth, 5}, -theta);
    }
}

void Maze::GenerateCornerArc(float angle, float radius, bool isLeft, bool isUp, float depth) {
    if (!HasCohortFlag(cohort::Corners)) return;
    auto* piece = static_cast<MazePart*>(Take(cornersParts));
    if (!piece) return;
    piece->Init();
    engine::Transform* t = piece->transform();
    t->SetLocalPosition(Polar(radius, angle));
    t->SetLocalScale({1, 1, 5});
    // The piece itself stands at the corner point and takes the rotation; its first child carries
    // the visible offset and size. A piece without a child is still placed and turned.
    engine::Transform* shape = t->childCount() > 0 ? t->GetChild(0) : nullptr;
    if (shape) shape->SetLocalScale(depth > 0.7f ? Vec3(1.7f, 1, 1.7f) : Vec3(1.5f, 1, 1.5f));
    float phi, m;
    // The four combinations are quarter turns of one shape, each taken relative to the corner's
    // angle.
    if (isLeft) {
        phi = isUp ? -90 - angle : -angle;
        m = isUp ? 1.0f : 0.9f;
    } else {
        phi = isUp ? 180 - angle : 90 - angle;
        m = isUp ? 1.0f : 0.9f;
    }
    // These factors multiply: an upper corner at radius 8 and depth 0.4 gets 0.9 * 0.9 = 0.81, and
    // at radius 12 and depth 0.95 it gets 1.1 * 1.1 = 1.21.
    if (radius < 10) m *= 0.9f;
    if (depth < 0.5f) m *= 0.9f;
    if (depth > 0.7f) m *= 1.1f;
    if (depth > 0.9f) m *= 1.1f;
    if (shape) shape->SetLocalPosition({m, m, 0});
    t->SetLocalEulerAngles({0, 0, phi});
}

// The meaning of size depends on the plate: half the width for 0 and the default case, a downward
// shift for 2, and unused for 3. An index out of range or an empty slot is ignored.
void Maze::SetBackside(int what, float size) {
    if (!HasCohortFlag(cohort::Backsides)) return;
    if (what < 0 || what >= static_cast<int>(backsides.size()) || !backsides[what]) return;
    engine::SceneObject* plate = backsides[what];
    // Init switched all plates off, so the one chosen here has to be switched on again.
    plate->SetActive(true);
    engine::Transform* t = plate->transform();
    const Vec3 p = t->localPosition();
    const Vec3 s = t->localScale();
    switch (what) {
        case 2:
            t->SetLocalPosition({0, -size, p.z});
            t->SetLocalScale({23.5f, 23.5f, s.z});
            break;
        case 0:
            t->SetLocalScale({2 * size, 2 * size, s.z});
            break;
        case 3:
            t->SetLocalScale({18, s.y, 19});
            break;
        default:
            // This plate's face lies in its local x and z, so y keeps its thickness; plate 0 above
            // is scaled in x and y.
            t->SetLocalScale({2 * size, s.y, 2 * size});
            break;
    }
}
