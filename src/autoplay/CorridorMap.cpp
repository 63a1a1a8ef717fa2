#include "autoplay/CorridorMap.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <queue>

#include "common/IPoolable.h"
#include "maze/BallPhysics.h"
#include "maze/Maze.h"

using engine::Vec2;
using engine::Vec3;

namespace {

constexpr float kBallRadius = ball_physics::kRadius;

struct Shape {
    enum Kind { Box, Disc, Polygon } kind;
    Vec2 centre;
    Vec2 halfSize;              // Box
    float angle = 0;            // Box, radians
    float radius = 0;           // Disc
    std::vector<Vec2> corners;  // Polygon
};

Vec2 Flat(const Vec3& v) { return {v.x, v.y}; }

// The pieces of a pool in use, as shapes in the maze's plane.
void CollectBoxes(const Pool* pool, const engine::Transform* maze, std::vector<Shape>& out) {
    if (!pool) return;
    for (IPoolable* p : pool->used) {
        if (!p->gameObject()->activeInHierarchy()) continue;
        const engine::Transform* t = p->transform();
        const Vec3 c = maze->InverseTransformPoint(t->position());
        const Vec3 x = glm::inverse(maze->rotation()) * t->rotation() * Vec3(1, 0, 0);
        const Vec3 s = t->lossyScale() / maze->lossyScale();
        out.push_back({Shape::Box, Flat(c), {s.x / 2, s.y / 2}, std::atan2(x.y, x.x), 0, {}});
    }
}

void CollectPolygons(const Pool* pool, const engine::Transform* maze, int sides,
                     float scaleToRadius, std::vector<Shape>& out) {
    if (!pool) return;
    for (IPoolable* p : pool->used) {
        if (!p->gameObject()->activeInHierarchy()) continue;
        const engine::Transform* t = p->transform();
        Shape s{Shape::Polygon, Flat(maze->InverseTransformPoint(t->position())), {}, 0, 0, {}};
        // The cell's outline: a regular polygon through the piece's own corners.
        for (int i = 0; i < sides; ++i) {
            const float a = 6.2831853f * i / sides;
            const Vec3 local(std::cos(a) * scaleToRadius, std::sin(a) * scaleToRadius, 0);
            const Vec3 w = t->TransformPoint(sides == 6 ? Vec3(local.x, 0, local.y) : local);
            s.corners.push_back(Flat(maze->InverseTransformPoint(w)));
        }
        out.push_back(std::move(s));
    }
}

bool Inside(const Shape& s, Vec2 p, float grow) {
    switch (s.kind) {
        case Shape::Box: {
            const Vec2 d = p - s.centre;
            const float c = std::cos(-s.angle), sn = std::sin(-s.angle);
            const Vec2 l(d.x * c - d.y * sn, d.x * sn + d.y * c);
            return std::abs(l.x) <= s.halfSize.x + grow && std::abs(l.y) <= s.halfSize.y + grow;
        }
        case Shape::Disc:
            return glm::length(p - s.centre) <= s.radius + grow;
        case Shape::Polygon: {
            // Convex, either winding: inside when on one side of every edge.
            int sign = 0;
            for (size_t i = 0; i < s.corners.size(); ++i) {
                const Vec2 a = s.corners[i], b = s.corners[(i + 1) % s.corners.size()];
                const Vec2 e = b - a, q = p - a;
                const float cross = e.x * q.y - e.y * q.x;
                const float dist = cross / std::max(1e-6f, glm::length(e));
                const int here = dist > grow ? 1 : dist < -grow ? -1 : 0;
                if (here == 0) continue;
                if (sign == 0)
                    sign = here;
                else if (here != sign)
                    return false;
            }
            return true;
        }
    }
    return false;
}

float Extent(const Shape& s) {
    switch (s.kind) {
        case Shape::Box:
            return glm::length(s.centre) + glm::length(s.halfSize);
        case Shape::Disc:
            return glm::length(s.centre) + s.radius;
        case Shape::Polygon: {
            float e = 0;
            for (Vec2 c : s.corners) e = std::max(e, glm::length(c));
            return e;
        }
    }
    return 0;
}

}  // namespace

int CorridorMap::Cell(Vec2 p) const {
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

void CorridorMap::Rasterise(const Maze& maze) {
    std::vector<Shape> shapes;
    const engine::Transform* mt = maze.transform();
    CollectBoxes(maze.mazeParts, mt, shapes);
    CollectBoxes(maze.cornersParts, mt, shapes);
    if (maze.cylindersParts)
        for (IPoolable* p : maze.cylindersParts->used) {
            const Vec3 c = mt->InverseTransformPoint(p->transform()->position());
            shapes.push_back({Shape::Disc, Flat(c), {}, 0, p->transform()->lossyScale().x / 2, {}});
        }
    CollectPolygons(maze.trianglesPool, mt, 3, 1.0f, shapes);
    CollectPolygons(maze.hexasPool, mt, 6, 1.0f, shapes);
    _outer = 0;
    for (const Shape& s : shapes) _outer = std::max(_outer, Extent(s));
    _half = _outer + 3;
    _n = static_cast<int>(std::ceil(2 * _half / _cell));
    _wall.assign(static_cast<size_t>(_n) * _n, 0);
    for (const Shape& s : shapes) {
        const float r = Extent(s) - glm::length(s.centre) + kBallRadius;
        const int x0 = std::max(0, static_cast<int>((s.centre.x - r + _half) / _cell));
        const int x1 = std::min(_n - 1, static_cast<int>((s.centre.x + r + _half) / _cell));
        const int y0 = std::max(0, static_cast<int>((s.centre.y - r + _half) / _cell));
        const int y1 = std::min(_n - 1, static_cast<int>((s.centre.y + r + _half) / _cell));
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                const Vec2 p((x + 0.5f) * _cell - _half, (y + 0.5f) * _cell - _half);
                if (Inside(s, p, kBallRadius)) _wall[y * _n + x] = 1;
            }
    }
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
            if (!_wall[i] && glm::length(p) > _outer + 0.5f) {
                _dist[i] = 0;
                queue.push({0.0f, i});
            }
        }
    std::vector<float> best(_wall.size(), 1e30f);
    for (size_t i = 0; i < _dist.size(); ++i)
        if (_dist[i] == 0) best[i] = 0;
    while (!queue.empty()) {
        const auto [d, i] = queue.top();
        queue.pop();
        if (d > best[i]) continue;
        _dist[i] = d;
        const int x = i % _n, y = i / _n;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const int nx = x + dx, ny = y + dy;
                if ((dx == 0 && dy == 0) || nx < 0 || ny < 0 || nx >= _n || ny >= _n) continue;
                const int j = ny * _n + nx;
                if (_wall[j] || (dx && dy && (_wall[y * _n + nx] || _wall[ny * _n + x]))) continue;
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
            if (depth[j] >= 0) continue;
            depth[j] = depth[i] + 1;
            _snap[j] = _snap[i];
            queue.push_back(j);
        }
    }
}
