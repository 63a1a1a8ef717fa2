/*
 * Turns a maze's colliders into a square grid of wall flags, then into lengths of the way out,
 * then into a table that leads a cell just inside a wall back to an open one. Build runs these
 * passes in order because each reads what the last one left: _wall gives _dist, and _dist gives
 * _snap. The free helpers flatten a collider to a convex outline, and the farthest outline sets
 * the grid's size. Refresh repeats the whole build when the number of solid guide pieces differs
 * from the number at the last build. Coordinates are the maze's own, so turning the maze leaves
 * the grid valid.
 */
#include "autoplay/CorridorMap.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <queue>

#include "common/IPoolable.h"
#include "common/Pool.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "maze/BallPhysics.h"
#include "maze/FollowPart.h"
#include "maze/Maze.h"

using engine::Vec2;
using engine::Vec3;

namespace {

constexpr float kBallRadius = ball_physics::kRadius;

// A piece's outline in the maze's plane: convex, counter-clockwise.
struct Shape {
    std::vector<Vec2> corners;
    // Starts inverted so that the first corner sets both bounds.
    Vec2 min{1e30f}, max{-1e30f};
};

// Andrew's monotone chain; drops repeated and collinear points.
std::vector<Vec2> Hull(std::vector<Vec2> p) {
    std::sort(p.begin(), p.end(),
              [](Vec2 a, Vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    // Too few points for an area come back as they are, and AddOutline turns them away by their
    // count.
    if (p.size() < 3) return p;
    const auto cross = [](Vec2 o, Vec2 a, Vec2 b) {
        return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
    };
    std::vector<Vec2> h(2 * p.size());
    size_t k = 0;
    // The lower side, left to right: a point goes when the next one makes no left turn after it.
    // For the unit square, (0,1) is pushed and then popped by (1,0), which leaves (0,0), (1,0),
    // (1,1).
    for (size_t i = 0; i < p.size(); ++i) {
        while (k >= 2 && cross(h[k - 2], h[k - 1], p[i]) <= 1e-6f) --k;
        h[k++] = p[i];
    }
    // The upper side, walked back from the last point but one. The bound `lower` keeps this sweep
    // from popping the finished lower side; in the unit square it adds (0,1) and then (0,0) again.
    for (size_t i = p.size() - 1, lower = k + 1; i-- > 0;) {
        while (k >= lower && cross(h[k - 2], h[k - 1], p[i]) <= 1e-6f) --k;
        h[k++] = p[i];
    }
    // The sweep ends on the point it began with, so the last entry is a repeat. Points all on one
    // line come down to two here.
    h.resize(k - 1);
    return h;
}

// The collider's size along its own axes, as the physics takes it: the
// lengths of its world matrix's columns.
Vec3 AxisScale(const engine::Transform* t) {
    const engine::Mat4& m = t->localToWorldMatrix();
    return {glm::length(Vec3(m[0])), glm::length(Vec3(m[1])), glm::length(Vec3(m[2]))};
}

// Points of a collider's shape in its object's own (unscaled) frame.
std::vector<Vec3> ShapePoints(const engine::Collider* c, Vec3 scale) {
    std::vector<Vec3> out;
    if (const auto* box = dynamic_cast<const engine::BoxCollider*>(c)) {
        // The three low bits of i pick the side on each axis: 5 is binary 101, so x and z take
        // +0.5 and y takes -0.5.
        for (int i = 0; i < 8; ++i) {
            const Vec3 corner((i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f,
                              (i & 4) ? 0.5f : -0.5f);
            out.push_back((box->center + corner * box->size) * scale);
        }
    } else if (const auto* mesh = dynamic_cast<const engine::MeshCollider*>(c)) {
        // A collider with no mesh yields no points and so no outline. A hollow or notched mesh is
        // later filled out to its hull.
        if (mesh->mesh)
            for (const Vec3& p : mesh->mesh->positions) out.push_back(p * scale);
    } else if (const auto* cap = dynamic_cast<const engine::CapsuleCollider*>(c)) {
        const int axis = std::clamp(cap->direction, 0, 2);
        const int u = (axis + 1) % 3, v = (axis + 2) % 3;
        const float r = cap->radius * std::max(scale[u], scale[v]);
        // The height includes both round ends, so the straight part is what the radius leaves.
        // Height 4 and radius 0.5 at scale 1 give 1.5 either side of the centre, with the tips at
        // 2; a capsule shorter than its width becomes a ball.
        const float half = std::max(0.0f, cap->height * scale[axis] / 2 - r);
        const Vec3 centre = cap->center * scale;
        constexpr int kSides = 16;
        for (int end = -1; end <= 1; end += 2)
            for (int i = 0; i < kSides; ++i) {
                const float a = 6.2831853f * i / kSides;
                Vec3 p = centre;
                p[axis] += end * half;
                p[u] += r * std::cos(a);
                p[v] += r * std::sin(a);
                out.push_back(p);
                Vec3 tip = centre;
                tip[axis] += end * (half + r);
                out.push_back(tip);
            }
    }
    return out;
}

// A solid collider that reaches the balls' plane (z 0 of the maze) stops
// balls there; one entirely in front of or behind it (the keeper plates)
// does not.
bool AddOutline(const engine::Collider* c, const engine::Transform* maze, std::vector<Shape>& out) {
    if (c->isTrigger || !c->isActiveAndEnabled()) return false;
    const engine::Transform* t = c->transform();
    const engine::Quat turn = t->rotation();
    const Vec3 at = t->position();
    Shape s;
    std::vector<Vec2> flat;
    float zMin = 1e30f, zMax = -1e30f;
    for (const Vec3& p : ShapePoints(c, AxisScale(t))) {
        // The points already carry the collider's scale, so only its turn and position are applied
        // before going into the maze's frame. Using the full matrix here would scale them twice.
        const Vec3 local = maze->InverseTransformPoint(at + turn * p);
        zMin = std::min(zMin, local.z);
        zMax = std::max(zMax, local.z);
        flat.push_back({local.x, local.y});
    }
    // A shape that just touches z 0 still counts as a wall.
    if (flat.size() < 3 || zMin > 0 || zMax < 0) return false;
    s.corners = Hull(std::move(flat));
    // A flat piece seen edge on has no area and could not be tested by Inside.
    if (s.corners.size() < 3) return false;
    for (Vec2 q : s.corners) {
        s.min = glm::min(s.min, q);
        s.max = glm::max(s.max, q);
    }
    out.push_back(std::move(s));
    return true;
}

// The root counts as under itself, and a null start gives false.
bool Under(const engine::Transform* t, const engine::Transform* root) {
    for (; t; t = t->parent())
        if (t == root) return true;
    return false;
}

// Whether a guide piece in play has turned solid.
int SolidGuide(const FollowPart* part) {
    if (!part || !part->gameObject()->activeInHierarchy() || !part->colliderPart) return 0;
    const auto* c = part->colliderPart->GetComponent<engine::Collider>();
    return c && !c->isTrigger ? 1 : 0;
}

// How far the shape reaches from the maze's centre, by the circle round its
// corners.
float Extent(const Shape& s) {
    // The mean of the corners serves as centre, so the result may exceed the farthest corner but
    // never falls short of it. A square from (2,-1) to (4,1) gives 3 + 1.41 = 4.41, while its far
    // corners lie at 4.12.
    Vec2 centre(0);
    for (Vec2 q : s.corners) centre += q;
    centre /= static_cast<float>(s.corners.size());
    float r = 0;
    for (Vec2 q : s.corners) r = std::max(r, glm::length(q - centre));
    return glm::length(centre) + r;
}

// Needs counter-clockwise corners with no repeats: the cross product over the edge's length is
// then the distance to the edge's line, negative outside. For the edge (0,0) to (4,0), the point
// (1,-0.3) gives -1.2 / 4 = -0.3, which passes with a grow of 0.5.
bool Inside(const Shape& s, Vec2 p, float grow) {
    for (size_t i = 0; i < s.corners.size(); ++i) {
        const Vec2 a = s.corners[i], b = s.corners[(i + 1) % s.corners.size()];
        const Vec2 e = b - a, q = p - a;
        if ((e.x * q.y - e.y * q.x) / glm::length(e) < -grow) return false;
    }
    return true;
}

}  // namespace

int CorridorMap::Cell(Vec2 p) const {
    // Floor, not a plain cast: a cast would round -0.2 up to 0 and take a point just off the grid
    // for one in the first column.
    const int x = static_cast<int>(std::floor((p.x + _half) / _cell));
    const int y = static_cast<int>(std::floor((p.y + _half) / _cell));
    if (x < 0 || y < 0 || x >= _n || y >= _n) return -1;
    return y * _n + x;
}

void CorridorMap::Build(const Maze& maze) {
    Rasterise(maze);
    MeasureWayOut();
    SnapClosedCells();
}

// Every solid collider of the maze's pieces as it is now: walls, caps,
// corners, filled cells and guide pieces that have turned solid. A guide
// piece still a trigger lets balls through and is no wall.
void CorridorMap::Rasterise(const Maze& maze) {
    std::vector<Shape> shapes;
    const engine::Transform* mt = maze.transform();
    const engine::SceneObject* balls = maze.balls;
    for (const engine::Collider* c : const_cast<engine::SceneObject*>(maze.gameObject())
                                         ->GetComponentsInChildren<engine::Collider>()) {
        // The balls are children of the maze too, and their colliders would otherwise be drawn in
        // as walls.
        if (balls && Under(c->transform(), balls->transform())) continue;
        AddOutline(c, mt, shapes);
    }
    _solidGuides = SolidGuides(maze);
    _outer = 0;
    for (const Shape& s : shapes) _outer = std::max(_outer, Extent(s));
    // The spare 3 units leave a free ring round the maze for MeasureWayOut to start from. With an
    // outer reach of 10 the grid spans 26 units, or 104 cells a side.
    _half = _outer + 3;
    _n = static_cast<int>(std::ceil(2 * _half / _cell));
    _wall.assign(static_cast<size_t>(_n) * _n, 0);
    const auto index = [this](float v) { return static_cast<int>((v + _half) / _cell); };
    for (const Shape& s : shapes) {
        const int x0 = std::max(0, index(s.min.x - kBallRadius));
        const int x1 = std::min(_n - 1, index(s.max.x + kBallRadius));
        const int y0 = std::max(0, index(s.min.y - kBallRadius));
        const int y1 = std::min(_n - 1, index(s.max.y + kBallRadius));
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                const Vec2 p((x + 0.5f) * _cell - _half, (y + 0.5f) * _cell - _half);
                if (Inside(s, p, kBallRadius)) _wall[y * _n + x] = 1;
            }
    }
}

int CorridorMap::SolidGuides(const Maze& maze) {
    int solid = 0;
    // The cast below is unchecked, so these pools must hold nothing but FollowPart.
    for (const Pool* pool :
         {maze.followPartsPool, maze.followTrianglePartsPool, maze.followHexaPartsPool})
        if (pool)
            for (const IPoolable* p : pool->used)
                solid += SolidGuide(static_cast<const FollowPart*>(p));
    for (const FollowPart* middle : {maze.circleMiddleFollowPart, maze.squareMiddleFollowPart})
        solid += SolidGuide(middle);
    return solid;
}

bool CorridorMap::Refresh(const Maze& maze) {
    // An empty map is built whatever the count says.
    if (!empty() && SolidGuides(maze) == _solidGuides) return false;
    Build(maze);
    return true;
}

// Shortest way from everything outside the outermost wall, in eight
// directions so that a slanted corridor measures its true length; a step
// never cuts the corner of a wall.
void CorridorMap::MeasureWayOut() {
    _dist.assign(_wall.size(), -1);
    using Item = std::pair<float, int>;
    std::priority_queue<Item, std::vector<Item>, std::greater<>> queue;
    for (int y = 0; y < _n; ++y)
        for (int x = 0; x < _n; ++x) {
            const Vec2 p((x + 0.5f) * _cell - _half, (y + 0.5f) * _cell - _half);
            const int i = y * _n + x;
            // The half unit keeps cells right at the rim from counting as outside; they get a
            // short way out instead of 0.
            if (!_wall[i] && glm::length(p) > _outer + 0.5f) {
                _dist[i] = 0;
                queue.push({0.0f, i});
            }
        }
    // Tentative lengths stay here, and _dist is written when a cell leaves the queue, so cells
    // never reached keep -1.
    std::vector<float> best(_wall.size(), 1e30f);
    for (size_t i = 0; i < _dist.size(); ++i)
        if (_dist[i] == 0) best[i] = 0;
    while (!queue.empty()) {
        const auto [d, i] = queue.top();
        queue.pop();
        // A cell is queued again each time a shorter way turns up; the longer entries left behind
        // are dropped here.
        if (d > best[i]) continue;
        _dist[i] = d;
        const int x = i % _n, y = i / _n;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const int nx = x + dx, ny = y + dy;
                if ((dx == 0 && dy == 0) || nx < 0 || ny < 0 || nx >= _n || ny >= _n) continue;
                const int j = ny * _n + nx;
                if (_wall[j] || (dx && dy && (_wall[y * _n + nx] || _wall[ny * _n + x]))) continue;
                // A diagonal step costs 0.35 where two straight ones cost 0.5.
                const float nd = d + _cell * (dx && dy ? 1.41421356f : 1.0f);
                if (nd < best[j]) {
                    best[j] = nd;
                    queue.push({nd, j});
                }
            }
    }
}

// A ball seen a little inside a grown wall belongs to the open cell next to
// it: walk outward from the open cells a few steps.
void CorridorMap::SnapClosedCells() {
    _snap.assign(_dist.size(), -1);
    std::vector<int> depth(_dist.size(), -1);
    std::deque<int> queue;
    for (size_t i = 0; i < _dist.size(); ++i)
        if (_dist[i] >= 0) {
            _snap[i] = static_cast<int>(i);
            depth[i] = 0;
            queue.push_back(static_cast<int>(i));
        }
    // Counted in straight steps, so 8 cells of 0.25 reach 2 units along an axis and less on a
    // slant.
    constexpr int kReach = 8;
    while (!queue.empty()) {
        const int i = queue.front();
        queue.pop_front();
        if (depth[i] >= kReach) continue;
        const int x = i % _n, y = i / _n;
        const int next[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
        for (auto& d : next) {
            const int nx = x + d[0], ny = y + d[1];
            if (nx < 0 || ny < 0 || nx >= _n || ny >= _n) continue;
            const int j = ny * _n + nx;
            // The first visit comes by the fewest steps, so it settles the cell. Pocket cells near
            // the corridor get a snap as well, which is why LeakWatch asks about pockets before it
            // snaps.
            if (depth[j] >= 0) continue;
            depth[j] = depth[i] + 1;
            _snap[j] = _snap[i];
            queue.push_back(j);
        }
    }
}
