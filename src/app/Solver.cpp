#include "app/Solver.h"

#include <algorithm>
#include <cmath>

#include "maze/Ball.h"
#include "maze/Maze.h"

using engine::Vec2;

namespace {

constexpr float kCell = 0.25f;      // the map's cell, for distances in cells
constexpr float kGravity = 9.81f;
constexpr float kTurnRate = 500;    // degrees a second, the maze's easing
constexpr float kStep = 1.0f / 30;  // model step
constexpr int kSteps = 24;          // model horizon: 0.8 s
constexpr float kReplan = 0.1f;
constexpr size_t kModelBalls = 60;
constexpr int kFan = 24;            // candidate turns around the circle
constexpr float kRearShare = 0.15f; // share of the balls, farthest from the exit, that is modelled
constexpr float kOutBonus = 4;      // world units credited for a ball that leaves

Vec2 Flat(const engine::Vec3& v) { return {v.x, v.y}; }

// Gravity seen in the maze's frame for a turn in degrees.
Vec2 GravityAt(float turn) {
    const float r = glm::radians(turn);
    return Vec2(-std::sin(r), -std::cos(r)) * kGravity;
}

float Wrap(float degrees) {
    float d = std::fmod(degrees, 360.0f);
    if (d > 180) d -= 360;
    if (d < -180) d += 360;
    return d;
}

}  // namespace

void Solver::Reset(const Maze& maze) {
    _maze = &maze;
    _map.Build(maze);
    _seen.clear();
    _bodies.clear();
    _goal = maze.targetRotation();
    _sincePlan = 1e9f;
    _plans = 0;
}

int Solver::DistanceAt(Vec2 local) const {
    const int i = _map.Cell(local);
    const float d = _map.Distance(i);
    return d < 0 ? -1 : static_cast<int>(std::lround(d / kCell));
}

bool Solver::WallAt(Vec2 local) const { return _map.Wall(_map.Cell(local)); }

// Where the balls are and how fast they move, from two looks in a row.
void Solver::Observe(const Maze& maze, float dt) {
    const engine::Transform* mt = maze.transform();
    std::unordered_map<const Ball*, Vec2> seen;
    seen.reserve(maze.ballsList.size());
    _bodies.clear();
    for (const Ball* b : maze.ballsList) {
        if (!b->gameObject()->activeInHierarchy()) continue;
        const Vec2 p = Flat(mt->InverseTransformPoint(b->transform()->position()));
        seen[b] = p;
        const int cell = _map.Snap(_map.Cell(p));
        if (cell < 0 || _map.Outside(cell)) continue;
        const auto before = _seen.find(b);
        const Vec2 v = before != _seen.end() && dt > 0 ? (p - before->second) / dt : Vec2(0);
        _bodies.push_back({p, glm::length(v) < 20 ? v : Vec2(0), _map.Distance(cell)});
    }
    _seen = std::move(seen);
    // The rear of the cloud leads the plan: the front pours out on its own,
    // and a cloud that waits for its rear stays together round the bends.
    const size_t rear = std::max<size_t>(8, static_cast<size_t>(kRearShare * _bodies.size()));
    if (rear < _bodies.size()) {
        std::nth_element(_bodies.begin(), _bodies.begin() + rear, _bodies.end(),
                         [](const Body& a, const Body& b) { return a.d > b.d; });
        _bodies.resize(rear);
    }
}

// One model step of a ball; returns its way out afterwards (-1: left).
float Solver::Advance(Body& b, Vec2 gravity, float dt) const {
    b.v = (b.v + gravity * dt) * 0.985f;
    const Vec2 move = b.v * dt;
    const Vec2 tries[3] = {b.p + move, {b.p.x + move.x, b.p.y}, {b.p.x, b.p.y + move.y}};
    int cell = -1;
    int k = 0;
    for (; k < 3; ++k) {
        cell = _map.Cell(tries[k]);
        if (cell < 0 || _map.Open(cell)) break;
    }
    if (k == 3) {
        b.v = Vec2(0);
        return _map.Distance(_map.Snap(_map.Cell(b.p)));
    }
    // Sliding along a wall: the pressed direction stops, the rest rolls on.
    if (k == 1) b.v.y = 0;
    if (k == 2) b.v.x = 0;
    if (k > 0) b.v *= 0.98f;
    b.p = tries[k];
    return cell < 0 || _map.Outside(cell) ? -1 : _map.Distance(cell);
}

// How far along the corridor the modelled balls get in the horizon when the
// maze is led from its current turn to the given one.
float Solver::Progress(float current, float turn) const {
    const size_t stride = std::max<size_t>(1, _bodies.size() / kModelBalls);
    float gained = 0;
    for (size_t i = 0; i < _bodies.size(); i += stride) {
        Body b = _bodies[i];
        const float start = _map.Distance(_map.Snap(_map.Cell(b.p)));
        float angle = current, end = start;
        for (int s = 0; s < kSteps && end >= 0; ++s) {
            angle += std::clamp(turn - angle, -kTurnRate * kStep, kTurnRate * kStep);
            end = Advance(b, GravityAt(angle), kStep);
        }
        gained += end < 0 ? start + kOutBonus : start - end;
    }
    return gained * static_cast<float>(stride);
}

// The best turn of the fan; the one held now wins ties, so the maze does
// not dither between turns that do as well.
float Solver::Plan(float current, float target) const {
    float bestTurn = target;
    float best = Progress(current, target) * 1.05f + 0.5f;
    for (int k = 0; k < kFan; ++k) {
        const float turn = current + Wrap(360.0f * k / kFan + 7.5f * (_plans % 2) - current);
        const float p = Progress(current, turn);
        if (p > best) {
            best = p;
            bestTurn = turn;
        }
    }
    return bestTurn;
}

float Solver::NextDelta(const Maze& maze, float dt) {
    if (_maze != &maze || !ready()) Reset(maze);
    _sincePlan += dt;
    if (_sincePlan >= kReplan) {
        Observe(maze, _sincePlan);
        _sincePlan = 0;
        if (!_bodies.empty()) {
            _goal = Plan(maze.currentRotation(), maze.currentRotation() + Wrap(_goal - maze.currentRotation()));
            ++_plans;
        }
    }
    const float diff = _goal - maze.targetRotation();
    return std::abs(diff) < 1e-3f ? 0 : std::clamp(diff / 90.0f, -2.0f, 2.0f);
}
