#include "autoplay/Solver.h"

#include <algorithm>
#include <cmath>

#include "maze/Ball.h"
#include "maze/BallPhysics.h"
#include "maze/Maze.h"
#include "maze/TurnRules.h"

using engine::Vec2;

namespace {

constexpr float kCell = 0.25f;  // the map's cell, for distances in cells
const float kGravity = ball_physics::kGravity;
constexpr float kStep = 1.0f / 30;  // model step
constexpr int kSteps = 24;          // model horizon: 0.8 s
// When the last balls have not come closer for a while, they are usually at
// the bottom of a bend (round a wall's end, out of a dead end the cloud
// fell into) where no tilt gains anything within 0.8 s: the plan then looks
// 2 s ahead. Measured on the 18 mazes of levels 1-200 that never drained,
// 9 drain in 300 s with it and none without; looking that far all the time
// (1.6 s) held up the easy mazes (levels 1-60, 144 of 162 within 60 s
// against 149).
constexpr int kLongSteps = 60;
constexpr float kLongAfter = 3;
constexpr float kReplan = 0.2f;
constexpr int kFan = 24;  // candidate turns around the circle
// The balls farthest from the exit lead the plan. Measured over the first
// thirty levels, two or three drain the most mazes: with more, a plan that
// serves the average rear leaves the very last balls behind.
constexpr size_t kRearBalls = 2;
// When the last balls have not come a unit closer for a while, the way on
// is usually blocked by the balls in front of them (a wall's end the cloud
// has to pour round a batch at a time): the plan then serves the whole
// cloud for a few seconds, and the rear follows into the room it leaves.
constexpr float kStall = 6;
constexpr float kServeCloud = 4;
constexpr size_t kCloudSample = 40;
constexpr float kOutBonus = 4;  // world units credited for a ball that leaves
// Steady spins, in degrees a second: a ring corridor is travelled fastest by
// turning the maze under the balls rather than by tipping it once.
constexpr float kSpins[] = {-400, -250, -150, -80, 80, 150, 250, 400};

Vec2 Flat(const engine::Vec3& v) { return {v.x, v.y}; }

// Gravity seen in the maze's frame for a turn in degrees.
Vec2 GravityAt(float turn) {
    const float r = glm::radians(turn);
    return Vec2(-std::sin(r), -std::cos(r)) * kGravity;
}

float Wrap(float degrees) { return engine::SignedDegrees(degrees); }

}  // namespace

void Solver::Reset(const Maze& maze) {
    _map.Build(maze);
    Begin(&maze, maze.targetRotation());
}

void Solver::Reset(const CorridorMap& walls, float turn) {
    _map = walls;
    Begin(nullptr, turn);
}

// A new maze: nothing seen, no plan, the goal where the maze stands.
void Solver::Begin(const Maze* maze, float turn) {
    _maze = maze;
    _seen.clear();
    _seenPoints.clear();
    _bodies.clear();
    _goal = turn;
    _spin = 0;
    _rearBest = 1e30f;
    _stalled = 0;
    _servingCloud = false;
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
    std::vector<Body> bodies;
    bodies.reserve(maze.ballsList.size());
    for (const Ball* b : maze.ballsList) {
        if (!b->gameObject()->activeInHierarchy()) continue;
        const Vec2 p = Flat(mt->InverseTransformPoint(b->transform()->position()));
        seen[b] = p;
        const int cell = _map.Snap(_map.Cell(p));
        if (cell < 0 || _map.Outside(cell)) continue;
        const auto before = _seen.find(b);
        const Vec2 v = before != _seen.end() && dt > 0 ? (p - before->second) / dt : Vec2(0);
        bodies.push_back({p, glm::length(v) < 20 ? v : Vec2(0), _map.Distance(cell)});
    }
    _seen = std::move(seen);
    Take(std::move(bodies));
}

void Solver::Take(std::vector<Body>&& bodies) {
    _bodies = std::move(bodies);
    // The rear of the cloud leads the plan: the front pours out on its own,
    // and a cloud that waits for its rear stays together round the bends.
    std::sort(_bodies.begin(), _bodies.end(),
              [](const Body& a, const Body& b) { return a.d > b.d; });
    _rear.assign(_bodies.begin(), _bodies.begin() + std::min(kRearBalls, _bodies.size()));
    _cloud.clear();
    const size_t stride = std::max<size_t>(1, _bodies.size() / kCloudSample);
    for (size_t i = 0; i < _bodies.size(); i += stride) _cloud.push_back(_bodies[i]);
}

// Whether the last balls are held up, from how long their way out has not
// shrunk; a stall is answered by serving the whole cloud for a while.
void Solver::WatchRear(float dt) {
    float rear = 0;
    for (const Body& b : _rear) rear += b.d;
    rear /= static_cast<float>(_rear.size());
    if (rear < _rearBest - 1) {
        _rearBest = rear;
        _stalled = 0;
    } else {
        _stalled += dt;
    }
    _servingCloud = _stalled > kStall;
    if (_stalled > kStall + kServeCloud) {
        _stalled = 0;
        _rearBest = rear;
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
// maze is led from its current turn to the given one, the goal itself moving
// on at `spin` degrees a second.
float Solver::Progress(float current, float turn, float spin) const {
    // The cloud is scored by its mean, a ball's worth like the rear's sum
    // of two, so the plan's margin for the turn held keeps its weight.
    if (_servingCloud)
        return Progress(_cloud, current, turn, spin) / static_cast<float>(_cloud.size());
    return Progress(_rear, current, turn, spin);
}

float Solver::Progress(const std::vector<Body>& balls, float current, float turn,
                       float spin) const {
    float gained = 0;
    for (Body b : balls) {
        // A ball resting on a wall often has its centre in a cell the grown
        // wall covers, where the model could not move it: start it from the
        // open cell next to it.
        const int cell = _map.Cell(b.p);
        const int open = _map.Snap(cell);
        if (open >= 0 && open != cell) b.p = _map.CellCentre(open);
        const float start = _map.Distance(open);
        float angle = current, goal = turn, end = start;
        const int steps = _stalled > kLongAfter ? kLongSteps : kSteps;
        for (int s = 0; s < steps && end >= 0; ++s) {
            goal += spin * kStep;
            angle += std::clamp(goal - angle, -turn_rules::kTurnRate * kStep,
                                turn_rules::kTurnRate * kStep);
            end = Advance(b, GravityAt(angle), kStep);
        }
        gained += end < 0 ? start + kOutBonus : start - end;
    }
    return gained;
}

// The best of the fan of turns and of the steady spins; the turn held now
// wins ties, so the maze does not dither between plans that do as well.
void Solver::Plan(float current, float target) {
    _goal = target;
    _spin = 0;
    float best = Progress(current, target, 0) * 1.05f + 0.5f;
    for (int k = 0; k < kFan; ++k) {
        const float turn = current + Wrap(360.0f * k / kFan + 7.5f * (_plans % 2) - current);
        const float p = Progress(current, turn, 0);
        if (p > best) {
            best = p;
            _goal = turn;
        }
    }
    for (float spin : kSpins) {
        const float p = Progress(current, current, spin);
        if (p > best) {
            best = p;
            _goal = current;
            _spin = spin;
        }
    }
}

// Without names a ball's motion is read from the nearest point of the
// look before, as an eye follows a cloud; a point with none close by is
// taken as still.
void Solver::PlanOn(const std::vector<Vec2>& balls, float turn, float sinceLast) {
    constexpr float kFollow = 0.35f;  // farthest a ball is taken to move between looks
    std::vector<Body> bodies;
    bodies.reserve(balls.size());
    for (const Vec2 p : balls) {
        const int cell = _map.Snap(_map.Cell(p));
        if (cell < 0 || _map.Outside(cell)) continue;
        Vec2 v(0);
        float nearest = kFollow * kFollow;
        for (const Vec2 q : _seenPoints) {
            const Vec2 d = p - q;
            const float dd = glm::dot(d, d);
            if (dd < nearest) {
                nearest = dd;
                v = sinceLast > 0 ? d / sinceLast : Vec2(0);
            }
        }
        bodies.push_back({p, v, _map.Distance(cell)});
    }
    _seenPoints = balls;
    Take(std::move(bodies));
    if (!_bodies.empty()) WatchRear(sinceLast);
    Decide(turn);
}

void Solver::Decide(float current) {
    if (_bodies.empty()) return;
    Plan(current, current + Wrap(_goal - current));
    ++_plans;
}

float Solver::NextDelta(const Maze& maze, float dt) {
    if (_maze != &maze || !ready()) Reset(maze);
    _sincePlan += dt;
    if (_sincePlan >= kReplan) {
        Observe(maze, _sincePlan);
        if (!_bodies.empty()) WatchRear(_sincePlan);
        _sincePlan = 0;
        Decide(maze.currentRotation());
    }
    _goal += _spin * dt;
    const float diff = _goal - maze.targetRotation();
    using namespace turn_rules;
    return std::abs(diff) < 1e-3f ? 0
                                  : std::clamp(diff / kTurnGain, -kMaxSolverDelta, kMaxSolverDelta);
}
