#include "autoplay/SearchSolver.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <limits>

#include "maze/Ball.h"
#include "maze/Maze.h"
#include "maze/TurnRules.h"
#include "session/ChildProcess.h"

namespace {

constexpr float kPlan = 1.5f;  // seconds of a committed plan
// How far a copy plays: the plan, then the real-time solver. When the best
// foreseen score does not beat the last decision's, the cloud usually sits
// at the bottom of a bend that no turn clears within 3 s; looking 6 s ahead
// finds the way round. Looking that far all the time held up some mazes.
constexpr float kLookAhead = 3, kLookFar = 6;
constexpr float kDrained = 1000;  // a drained maze scores this less its time
constexpr size_t kRearBalls = 3;
constexpr float kRearWeight = 0.5f, kOutWeight = 2;
constexpr float kLostScore = -std::numeric_limits<float>::infinity();

// The finger's delta that leads the maze's target to a turn, as fast as a
// finger moves (the real-time solver's rule).
float DeltaToward(float goal, const Maze& maze) {
    const float diff = goal - maze.targetRotation();
    using namespace turn_rules;
    return std::abs(diff) < 1e-3f ? 0
                                  : std::clamp(diff / kTurnGain, -kMaxSolverDelta, kMaxSolverDelta);
}

engine::Vec2 Flat(const engine::Vec3& v) { return {v.x, v.y}; }

}  // namespace

void SearchSolver::Reset(const Maze& maze) {
    _maze = &maze;
    _map.Build(maze);
    // A ball the map shuts off counts as farthest from the way out; the walk
    // runs over the grid's cells until an index falls off it.
    _farthest = 0;
    for (int cell = 0; _map.Cell(_map.CellCentre(cell)) == cell; ++cell)
        _farthest = std::max(_farthest, _map.Distance(cell));
    _realtime.Reset(maze);
    _candidates = {{true, 0, 0}};
    for (float offset : {0.0f, 45.0f, -45.0f, 90.0f, -90.0f, 135.0f, -135.0f})
        _candidates.push_back({false, offset, 0});
    for (float spin : {150.0f, -150.0f, 400.0f, -400.0f}) _candidates.push_back({false, 0, spin});
    _time = 0;
    _frame = 0;
    _planFrames = 0;
    _chosen = 0;
    _lastBest = -1e30f;
    _lookFar = false;
    _decisions = 0;
}

float SearchSolver::Score(const Maze& maze) const {
    const engine::Transform* mt = maze.transform();
    std::vector<float> ways;
    for (const Ball* b : maze.ballsList) {
        if (!b->gameObject()->activeInHierarchy()) continue;
        const int cell =
            _map.Snap(_map.Cell(Flat(mt->InverseTransformPoint(b->transform()->position()))));
        if (cell >= 0 && _map.Outside(cell)) continue;
        const float d = cell < 0 ? -1 : _map.Distance(cell);
        ways.push_back(d < 0 ? _farthest : d);
    }
    const float total = static_cast<float>(std::max(1, maze.GetTotalBalls()));
    float sum = 0;
    for (float d : ways) sum += d;
    const size_t rear = std::min(kRearBalls, ways.size());
    std::partial_sort(ways.begin(), ways.begin() + static_cast<long>(rear), ways.end(),
                      std::greater<float>());
    float rearSum = 0;
    for (size_t i = 0; i < rear; ++i) rearSum += ways[i];
    const float out = static_cast<float>(maze.GetCompleteBalls()) / total;
    return -sum / total - kRearWeight * rearSum / static_cast<float>(kRearBalls) + kOutWeight * out;
}

float SearchSolver::DeltaFor(const Candidate& c, int frame, const Maze& maze, float dt) {
    // The real-time solver watches every frame, so that it can take over
    // with a true picture of how the balls move.
    const float realtime = _realtime.NextDelta(maze, dt);
    if (c.realtime || frame >= _planFrames) return realtime;
    return DeltaToward(PlanGoal(_anchor, c.offset, c.spin, frame, dt), maze);
}

// A copy's play: the candidate, then the real-time solver. A ball through a
// wall fails the plan at once, as a proof with a leak is no proof; a copy
// that reaches the soonest drain found so far undrained cannot win either.
SearchSolver::Outcome SearchSolver::Play(const Maze& maze, float dt, float horizon,
                                         size_t candidate) {
    const int frames = static_cast<int>(std::lround(horizon / dt));
    const int leaksBefore = _game.leaks ? _game.leaks() : 0;
    const int bound = _soonestDrain > 0 ? std::min(frames, _soonestDrain) : frames;
    for (int f = 0; f < bound; ++f) {
        if (_game.stopping()) return {kLostScore, f};
        const bool going = _game.step(DeltaFor(_candidates[candidate], f, maze, dt));
        if (_game.leaks && _game.leaks() > leaksBefore) return {kLostScore, f + 1};
        if (!going) return {kDrained - (_time + static_cast<float>(f + 1) * dt), f + 1};
    }
    if (bound < frames) return {kLostScore, bound};
    return {Score(maze), frames};
}

void SearchSolver::PlayAhead(const Maze& maze, float dt, float horizon, size_t candidate, int fd) {
    const Outcome outcome = Play(maze, dt, horizon, candidate);
    const ssize_t written = write(fd, &outcome, sizeof outcome);
    _exit(written == sizeof outcome ? 0 : 1);
}

bool SearchSolver::Launch(const Maze& maze, float dt, float horizon, size_t candidate, Copy& copy) {
    // A copy never outlives the game it plays ahead for.
    const ChildProcess child =
        StartChild(SIGKILL, false, [&](int fd) { PlayAhead(maze, dt, horizon, candidate, fd); });
    if (!child.started()) return false;
    copy = {child.pid, child.fd, candidate};
    return true;
}

void SearchSolver::StopAll(std::vector<Copy>& copies) {
    for (Copy& c : copies) kill(c.pid, SIGKILL);
    for (Copy& c : copies) {
        waitpid(c.pid, nullptr, 0);
        close(c.fd);
    }
    copies.clear();
}

// Every candidate's score, at most `_jobs` copies at a time; a copy that
// could not run scores lowest.
std::vector<float> SearchSolver::ScoreAll(const Maze& maze, float dt, float horizon) {
    std::vector<float> scores(_candidates.size(), kLostScore);
    std::vector<Copy> running;
    size_t next = 0;
    while (next < _candidates.size() || !running.empty()) {
        while (next < _candidates.size() && static_cast<int>(running.size()) < _jobs) {
            Copy copy;
            if (Launch(maze, dt, horizon, next, copy)) running.push_back(copy);
            ++next;
        }
        if (running.empty()) continue;
        std::vector<pollfd> fds;
        for (const Copy& c : running) fds.push_back({c.fd, POLLIN, 0});
        const int ready = poll(fds.data(), fds.size(), 100);
        if (_game.stopping() || (ready < 0 && errno != EINTR)) {
            StopAll(running);
            return scores;
        }
        for (size_t i = running.size(); i-- > 0;) {
            if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            Copy& c = running[i];
            Outcome outcome{kLostScore, 0};
            if (read(c.fd, &outcome, sizeof outcome) == sizeof outcome) {
                scores[c.candidate] = outcome.score;
                // A drain sooner than any found bounds the copies still to start.
                if (outcome.score > kDrained / 2 &&
                    (_soonestDrain == 0 || outcome.frames < _soonestDrain))
                    _soonestDrain = outcome.frames;
            }
            close(c.fd);
            waitpid(c.pid, nullptr, 0);
            running.erase(running.begin() + static_cast<long>(i));
        }
    }
    return scores;
}

void SearchSolver::Decide(const Maze& maze, float dt) {
    _anchor = maze.currentRotation();
    _planFrames = static_cast<int>(std::lround(kPlan / dt));
    _soonestDrain = 0;
    const std::vector<float> scores = ScoreAll(maze, dt, _lookFar ? kLookFar : kLookAhead);
    // The first of equals wins: the real-time solver's own plan comes first.
    _chosen = static_cast<size_t>(std::max_element(scores.begin(), scores.end()) - scores.begin());
    const float best = scores[_chosen];
    _lookFar = best < kDrained / 2 && best <= _lastBest;
    _lastBest = best;
    _frame = 0;
    ++_decisions;
}

float SearchSolver::NextDelta(const Maze& maze, float dt) {
    if (_maze != &maze) Reset(maze);
    if (_frame >= _planFrames) Decide(maze, dt);
    const float delta = DeltaFor(_candidates[_chosen], _frame, maze, dt);
    ++_frame;
    _time += dt;
    return delta;
}
