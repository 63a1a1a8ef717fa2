#include "app/Solver.h"

#include <algorithm>
#include <cmath>
#include <deque>

#include "maze/Ball.h"
#include "maze/FillElement.h"
#include "maze/Maze.h"
#include "maze/MazePart.h"

using engine::Vec2;
using engine::Vec3;

namespace {

constexpr float kBallRadius = 0.3f;

struct Shape {
    enum Kind { Box, Disc, Polygon } kind;
    Vec2 centre;
    Vec2 halfSize;    // Box
    float angle = 0;  // Box, radians
    float radius = 0; // Disc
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

void CollectPolygons(const Pool* pool, const engine::Transform* maze, int sides, float scaleToRadius,
                     std::vector<Shape>& out) {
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
                if (sign == 0) sign = here;
                else if (here != sign) return false;
            }
            return true;
        }
    }
    return false;
}

float Extent(const Shape& s) {
    switch (s.kind) {
        case Shape::Box: return glm::length(s.centre) + glm::length(s.halfSize);
        case Shape::Disc: return glm::length(s.centre) + s.radius;
        case Shape::Polygon: {
            float e = 0;
            for (Vec2 c : s.corners) e = std::max(e, glm::length(c));
            return e;
        }
    }
    return 0;
}

}  // namespace

int Solver::Cell(Vec2 p) const {
    const int x = static_cast<int>(std::floor((p.x + _half) / _cell));
    const int y = static_cast<int>(std::floor((p.y + _half) / _cell));
    if (x < 0 || y < 0 || x >= _n || y >= _n) return -1;
    return y * _n + x;
}

void Solver::Reset(const Maze& maze) {
    _maze = &maze;
    _lastOut = maze.GetCompleteBalls();
    _stall = 0;
    Rasterise(maze);
    FloodFromOutside();
}

void Solver::Rasterise(const Maze& maze) {
    std::vector<Shape> shapes;
    const engine::Transform* mt = maze.transform();
    CollectBoxes(maze.mazeParts, mt, shapes);
    CollectBoxes(maze.cornersParts, mt, shapes);
    if (maze.cyllindersParts)
        for (IPoolable* p : maze.cyllindersParts->used) {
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

// Breadth-first distance from everything outside the outermost wall.
void Solver::FloodFromOutside() {
    _dist.assign(_wall.size(), -1);
    std::deque<int> queue;
    for (int y = 0; y < _n; ++y)
        for (int x = 0; x < _n; ++x) {
            const Vec2 p((x + 0.5f) * _cell - _half, (y + 0.5f) * _cell - _half);
            const int i = y * _n + x;
            if (!_wall[i] && glm::length(p) > _outer + 0.5f) {
                _dist[i] = 0;
                queue.push_back(i);
            }
        }
    while (!queue.empty()) {
        const int i = queue.front();
        queue.pop_front();
        const int x = i % _n, y = i / _n;
        const int next[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
        for (auto& d : next) {
            const int nx = x + d[0], ny = y + d[1];
            if (nx < 0 || ny < 0 || nx >= _n || ny >= _n) continue;
            const int j = ny * _n + nx;
            if (_wall[j] || _dist[j] >= 0) continue;
            _dist[j] = _dist[i] + 1;
            queue.push_back(j);
        }
    }
}

int Solver::DistanceAt(Vec2 local) const {
    const int i = Cell(local);
    return i < 0 ? 0 : _dist[i];
}

// The way out from a point: walk the distance field downhill for a couple
// of units and head for where the walk ends, so that a corner of the
// corridor is cut the way a rolling ball takes it.
Vec2 Solver::WayOut(Vec2 p) const {
    int here = Cell(p);
    if (here < 0) return Vec2(0);
    if (_dist[here] < 0) {
        // Pressed into a grown wall: start from the nearest open cell.
        int best = -1;
        float bestD = 1e9f;
        const int cx = here % _n, cy = here / _n, r = 6;
        for (int y = std::max(0, cy - r); y <= std::min(_n - 1, cy + r); ++y)
            for (int x = std::max(0, cx - r); x <= std::min(_n - 1, cx + r); ++x) {
                const int i = y * _n + x;
                const float d = static_cast<float>((x - cx) * (x - cx) + (y - cy) * (y - cy));
                if (_dist[i] >= 0 && d < bestD) {
                    bestD = d;
                    best = i;
                }
            }
        if (best < 0) return Vec2(0);
        here = best;
    }
    int cell = here;
    for (int step = 0; step < 10 && _dist[cell] > 0; ++step) {
        const int x = cell % _n, y = cell / _n;
        int next = cell;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const int nx = x + dx, ny = y + dy;
                if (nx < 0 || ny < 0 || nx >= _n || ny >= _n) continue;
                const int j = ny * _n + nx;
                if (_dist[j] >= 0 && _dist[j] < _dist[next]) next = j;
            }
        if (next == cell) break;
        cell = next;
    }
    const Vec2 target(((cell % _n) + 0.5f) * _cell - _half, ((cell / _n) + 0.5f) * _cell - _half);
    const Vec2 d = target - p;
    const float len = glm::length(d);
    return len > 1e-4f ? d / len : Vec2(0);
}

float Solver::NextDelta(const Maze& maze, float dt) {
    if (_maze != &maze || !ready()) Reset(maze);
    _time += dt;
    const engine::Transform* mt = maze.transform();
    // Each ball's way out, ordered from the ball nearest the exit to the farthest.
    struct Seen {
        int dist;
        Vec2 way;
    };
    std::vector<Seen> seen;
    seen.reserve(maze.ballsList.size());
    for (const Ball* b : maze.ballsList) {
        if (!b->gameObject()->activeInHierarchy()) continue;
        const Vec2 p = Flat(mt->InverseTransformPoint(b->transform()->position()));
        const Vec2 way = WayOut(p);
        if (glm::length(way) > 0) seen.push_back({DistanceAt(p), way});
    }
    if (maze.GetCompleteBalls() != _lastOut) {
        _lastOut = maze.GetCompleteBalls();
        _stall = 0;
    } else {
        _stall += dt;
    }
    if (seen.empty()) return 0;
    std::sort(seen.begin(), seen.end(), [](const Seen& a, const Seen& b) { return a.dist < b.dist; });
    // Follow the body of the cloud: the balls around one chosen rank, so
    // that a corridor's bend is taken by most of them at once.
    const size_t centre = static_cast<size_t>(rank * static_cast<float>(seen.size() - 1));
    const size_t half = std::max<size_t>(1, seen.size() / 8);
    Vec2 pull(0);
    for (size_t i = centre > half ? centre - half : 0; i < std::min(seen.size(), centre + half + 1); ++i)
        pull += seen[i].way;
    if (glm::length(pull) < 1e-3f) return 0;
    // Gravity seen in the maze's frame is (-sin r, -cos r) for a turn r.
    float desired = glm::degrees(std::atan2(-pull.x, -pull.y));
    // A stuck cloud gets shaken: a swing that grows while nothing comes out.
    if (_stall > 2.5f) desired += std::min(60.0f, 15 * (_stall - 2.5f)) * std::sin(_time * 5.0f);
    const float target = maze.targetRotation();
    float diff = std::fmod(desired - target, 360.0f);
    if (diff > 180) diff -= 360;
    if (diff < -180) diff += 360;
    return std::clamp(diff / 90.0f, -0.15f, 0.15f);
}
