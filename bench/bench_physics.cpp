// One fixed step of the boss maze with 500 chained balls held inside it,
// through the engine layer and written directly against Bullet, in both
// designs side by side: balls carried in world space (the game's) and the
// engine simulating in the maze's frame (static pieces, turning gravity),
// each with its bare-Bullet twin.
//
//   bench_physics                 the benchmark cases
//   bench_physics --candidates [N] 60 s runs of the frame designs (or of
//                                 candidate N only): leaks, top speed,
//                                 balls-out curve, drain times
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iterator>
#include <memory>
#include <string>

#include "testbed/BareMazeScene.h"
#include "testbed/EngineMazeScene.h"

using namespace mazetest;

namespace {

// The maze-frame design written directly against Bullet: the pieces are
// static objects in the maze's own coordinates, the balls live there too and
// the maze's turn becomes a turning gravity. Balls that leave the maze are
// taken out (none do when held).
class BareFrameScene {
public:
    explicit BareFrameScene(const MazeOptions& o)
        : options(o), leaks(o.layout, kBallRadius, o.balls) {
        // Must come before the balls are added: Bullet copies the world's gravity into a body in
        // addRigidBody.
        world.setGravity(btVector3(0, -o.gravity, 0));
        for (const WallPiece& w : options.layout.pieces)
            AddPiece(bt::Pose(w.position, engine::QuatFromEuler({0, 0, w.angle})), w.size);
        // Two plates close the maze front and back. Each is 1 thick and centred at z = -3 or 3, so
        // the inner faces lie at -2.5 and 2.5 and leave the balls a gap of 5.
        const float s = options.layout.keeperSize;
        for (float z : {-3.0f, 3.0f})
            AddPiece(bt::Pose({0, 0, z}, engine::Quat(1, 0, 0, 0)), {s, s, 1});
        // Reseeded just before the balls are made, so that any random draws made for them repeat
        // from run to run.
        engine::SeededRandom::Seed(0);
        for (int i = 0; i < options.balls; ++i) {
            auto b = MakeBareBall(ballShape, i, options.continuous);
            world.addRigidBody(b.get());
            balls.push_back(std::move(b));
            inside.push_back(true);
        }
    }
    // The world holds raw pointers and is destroyed after the balls and pieces, which are declared
    // below it, so both must be taken out here first. Balls that Watch already removed are
    // skipped, so each body is removed once.
    ~BareFrameScene() {
        for (size_t i = 0; i < balls.size(); ++i)
            if (inside[i]) world.removeRigidBody(balls[i].get());
        for (auto& p : pieces) world.removeCollisionObject(p.get());
    }

    // The order matters: Turn sets the gravity for this step, and the spring pulls must be in
    // place before stepSimulation, which clears the forces when it ends. Watch then reads the
    // positions the step produced.
    void Step() {
        const float dt = ball_physics::kFixedStep;
        Turn(dt);
        ApplySprings();
        // Zero substeps makes Bullet advance once by exactly dt, with no time carried over and no
        // interpolation.
        world.stepSimulation(dt, 0, dt);
        Watch();
        time += dt;
    }

    MazeOptions options;
    LeakCounter leaks;
    MazeRun run;

private:
    // Takes full edge lengths, while btBoxShape wants half extents: a plate of thickness 1 becomes
    // 0.5 to each side of its centre.
    void AddPiece(const btTransform& pose, const engine::Vec3& size) {
        shapes.push_back(std::make_unique<btBoxShape>(bt::ToBt(size * 0.5f)));
        auto o = std::make_unique<btCollisionObject>();
        o->setCollisionShape(shapes.back().get());
        o->setWorldTransform(pose);
        o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
        // The mask is every group but the static one, so pieces pair with balls and never with
        // each other.
        world.addCollisionObject(o.get(), btBroadphaseProxy::StaticFilter,
                                 btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
        pieces.push_back(std::move(o));
    }

    // Only SquareWave moves the target here; in any other mode the target is the current angle, so
    // the maze stays put.
    void Turn(float dt) {
        float target = turn;
        if (options.turn == TurnMode::SquareWave) target = SquareWaveTarget(time);
        turn = EaseTurn(turn, target, options.maxTurnRate * dt);
        const btQuaternion next = bt::ToBt(engine::QuatFromEuler({0, 0, turn}));
        // With no change in angle the balls are not woken, so a maze at rest lets them fall
        // asleep.
        if (next == rotation) return;
        rotation = next;
        // World-down seen from the maze, hence the inverse rotation. After a quarter turn from x
        // towards y, (0, -g, 0) becomes (-g, 0, 0): the balls fall towards the maze's own -x side.
        const btVector3 g = quatRotate(rotation.inverse(), btVector3(0, -options.gravity, 0));
        world.setGravity(g);
        for (size_t i = 0; i < balls.size(); ++i)
            if (inside[i]) {
                // Bullet's world setGravity passes the new value only to bodies that are awake, so
                // each ball gets it directly and is then woken to react to it.
                balls[i]->setGravity(g);
                balls[i]->activate(true);
            }
    }

    // Each ball is paired with the next one, and the last with the one before it. With 500 balls,
    // 0 goes with 1 and so on up to 498 with 499, then 499 with 498, so that last pair is visited
    // from both ends. The size test rules out a lone ball, which has no partner.
    void ApplySprings() {
        for (size_t k = 0; balls.size() > 1 && k < balls.size(); ++k) {
            const size_t to = k + 1 < balls.size() ? k + 1 : k - 1;
            // A ball that has left breaks the chain on both sides; its neighbours are not joined
            // to each other.
            if (!inside[k] || !inside[to]) continue;
            PullChain(*balls[k], *balls[to], options);
        }
    }

    // Takes the measurements after each step and removes the balls that have dropped out of the
    // maze.
    void Watch() {
        for (size_t i = 0; i < balls.size(); ++i) {
            if (!inside[i]) continue;
            const btVector3 p = balls[i]->getWorldTransform().getOrigin();
            const float speed = balls[i]->getLinearVelocity().length();
            // One test covers all four values, since a NaN or infinity in any of them makes the
            // sum non-finite. A NaN speed does not disturb topSpeed below, because std::max keeps
            // its first argument when the comparison fails.
            if (!std::isfinite(p.x() + p.y() + p.z() + speed)) ++run.nonFinite;
            run.topSpeed = std::max(run.topSpeed, speed);
            leaks.Observe(static_cast<int>(i), bt::FromBt(p));
            // The exit line is a world height, so the maze-frame position is turned back first. A
            // NaN height fails this comparison too, and that ball is taken out and counted.
            if (quatRotate(rotation, p).y() > -options.layout.secureExit) continue;
            inside[i] = false;
            // Only the world lets go of the body. The entry stays in balls, so the indices still
            // match inside and the leak counter.
            world.removeRigidBody(balls[i].get());
            ++run.out;
        }
    }

    // Declaration order is part of the design: the world points to the four objects above it and
    // must be destroyed before them. In the same way shapes outlive the pieces that use them.
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    std::vector<std::unique_ptr<btBoxShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> pieces;
    btSphereShape ballShape{kBallRadius};
    std::vector<std::unique_ptr<btRigidBody>> balls;
    std::vector<bool> inside;
    btQuaternion rotation{0, 0, 0, 1};
    float turn = 0;
    float time = 0;
};

// The engine simulating in the maze's frame.
struct EngineFrameScene : EngineMazeScene {
    explicit EngineFrameScene(const MazeOptions& o) : EngineMazeScene(o) {
        // Set once the base constructor has built the scene and before the first step.
        world.simulateInFrame = true;
    }
};

// The ball count stays at the MazeOptions default. BossMaze(true) keeps the balls in, so the load
// does not shrink during the run.
MazeOptions HeldInside(TurnMode turn) {
    MazeOptions o;
    o.layout = BossMaze(true);
    o.turn = turn;
    return o;
}

size_t HeapInUse() {
    const struct mallinfo2 m = mallinfo2();
    // Large blocks that malloc maps separately are missing from uordblks and are counted in
    // hblkhd, so both are needed.
    return m.uordblks + m.hblkhd;
}

// Times every step; reports median and 95th percentile in ms, the memory
// the scene took and its leaks.
template <class SceneT, class... Args>
void StepScene(benchmark::State& state, TurnMode turn, Args... args) {
    const size_t before = HeapInUse();
    // Allocated on the heap so that the scene object itself counts in the memory figure. That
    // figure is taken before the first step, so whatever stepping allocates later is left out.
    auto scene = std::make_unique<SceneT>(HeldInside(turn), args...);
    const size_t memory = HeapInUse() - before;
    // These steps are not timed, but the leaks and top speed reported below do include them.
    for (int i = 0; i < 100; ++i) scene->Step();  // the cloud settles
    std::vector<double> ms;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        scene->Step();
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                .count());
    }
    std::sort(ms.begin(), ms.end());
    state.counters["median_ms"] = ms[ms.size() / 2];
    // With 750 timings the median is index 375 and the 95th percentile index 712.
    state.counters["p95_ms"] = ms[ms.size() * 95 / 100];
    state.counters["memory_MB"] = memory / 1e6;
    state.counters["leaks"] = scene->leaks.leaks();
    state.counters["top_speed"] = scene->run.topSpeed;
}

void EngineTurning(benchmark::State& s) { StepScene<EngineMazeScene>(s, TurnMode::SquareWave); }
void EngineFrameTurning(benchmark::State& s) {
    StepScene<EngineFrameScene>(s, TurnMode::SquareWave);
}
void BareFrameTurning(benchmark::State& s) { StepScene<BareFrameScene>(s, TurnMode::SquareWave); }
void EngineAtRest(benchmark::State& s) { StepScene<EngineMazeScene>(s, TurnMode::Still); }
void BareTurning(benchmark::State& s) { StepScene<BareMazeScene>(s, TurnMode::SquareWave, false); }
void BareAtRest(benchmark::State& s) { StepScene<BareMazeScene>(s, TurnMode::Still, false); }
// Differs from BareTurning only in the last argument, which StepScene hands on to the
// BareMazeScene constructor.
void BareSpringConstraints(benchmark::State& s) {
    StepScene<BareMazeScene>(s, TurnMode::SquareWave, true);
}

// One row of settings for RunCandidate. A maxSpeed of 0 stands for no cap, and inFrame may be left
// out of a row.
struct Candidate {
    const char* name;
    float inertia, maxSpeed;
    bool continuous, carried;
    bool inFrame = false;  // simulated in the maze's frame (the settings allowing)
};

// The position in this table, counted from 0, is the N of --candidates, so moving a row renumbers
// the ones after it.
const Candidate kCandidates[] = {
    {"naive (walls sweep, 10 s)", 0, 0, false, false},
    {"frame, turning gravity", 0, 0, false, true},
    {"frame, turning gravity, swept (chosen)", 0, 0, true, true},
    {"frame, inertia 0.1, cap 25, swept", 0.1f, 25, true, true},
    {"frame, inertia 0.25, cap 25, swept", 0.25f, 25, true, true},
    {"frame, inertia 0.25, no cap", 0.25f, 0, false, true},
    {"frame, exact forces, cap 25, swept", 1, 25, true, true},
    {"frame, exact forces, swept", 1, 0, true, true},
    {"chosen, in the maze's frame", 0, 0, true, true, true},
};

void RunCandidate(const Candidate& c, const char* mazeName, MazeLayout layout, TurnMode turn) {
    MazeOptions o;
    o.layout = std::move(layout);
    o.turn = turn;
    o.frameInertia = c.inertia;
    o.maxCarriedSpeed = c.maxSpeed;
    o.continuous = c.continuous;
    o.carried = c.carried;
    EngineMazeScene s(o);
    s.world.simulateInFrame = c.inFrame;
    // Carried candidates run for 60 simulated seconds, the others for 10. Rounding matters, as a
    // quotient just under a whole number would otherwise lose a step.
    const int steps =
        static_cast<int>(std::lround((c.carried ? 60 : 10) / ball_physics::kFixedStep));
    std::string curve;
    double total = 0;
    for (int i = 1; i <= steps; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        s.Step();
        total += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                     .count();
        // Adds the running total of balls out, not the number since the last entry: 12 entries for
        // a 60 s run, 2 for a 10 s one.
        if (i % static_cast<int>(std::lround(5 / ball_physics::kFixedStep)) == 0)
            curve += std::to_string(s.run.out) + " ";
    }
    std::printf(
        "%-40s %-4s %-6s leaks %4d (ring %d keeper %d)  top %6.1f u/s  %5.2f ms/step  "
        "drained %5.1f s  out every 5 s: %s\n",
        c.name, mazeName, turn == TurnMode::Solver ? "solver" : "swing", s.leaks.leaks(),
        s.leaks.ringLeaks, s.leaks.keeperLeaks, s.run.topSpeed, total / steps, s.run.drainTime,
        curve.c_str());
    // Runs are long, so each row is pushed out as soon as it is ready, even into a pipe or file.
    std::fflush(stdout);
}

// All candidates, or only the one numbered (to run them side by side).
void RunCandidates(int only) {
    // A negative number selects every candidate, and one past the end of the table prints nothing.
    // Each candidate selected makes four runs: both mazes, each with both ways of turning.
    for (int i = 0; i < static_cast<int>(std::size(kCandidates)); ++i) {
        if (only >= 0 && i != only) continue;
        RunCandidate(kCandidates[i], "boss", BossMaze(), TurnMode::SquareWave);
        RunCandidate(kCandidates[i], "ring", RingMaze(), TurnMode::SquareWave);
        RunCandidate(kCandidates[i], "ring", RingMaze(), TurnMode::Solver);
        RunCandidate(kCandidates[i], "boss", BossMaze(), TurnMode::Solver);
    }
}

}  // namespace

// Side by side, in turn, so that the ratios come from one run.
BENCHMARK(EngineTurning)->Name("Boss/500")->Iterations(750)->Unit(benchmark::kMillisecond);
// The fixed 750 iterations make each case cover the same stretch of simulated time, so the engine
// and bare figures can be compared.
BENCHMARK(BareTurning)->Name("BareBullet/Boss/500")->Iterations(750)->Unit(benchmark::kMillisecond);
BENCHMARK(EngineFrameTurning)
    ->Name("Boss/500/Frame")
    ->Iterations(750)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BareFrameTurning)
    ->Name("BareBullet/Boss/500/Frame")
    ->Iterations(750)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(EngineAtRest)->Name("Boss/500/AtRest")->Iterations(750)->Unit(benchmark::kMillisecond);
BENCHMARK(BareAtRest)
    ->Name("BareBullet/Boss/500/AtRest")
    ->Iterations(750)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BareSpringConstraints)
    ->Name("BareBullet/Boss/500/SpringConstraints")
    ->Iterations(750)
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    // Handled before benchmark::Initialize, so the library never sees this option or its number.
    if (argc > 1 && std::strcmp(argv[1], "--candidates") == 0) {
        RunCandidates(argc > 2 ? std::atoi(argv[2]) : -1);
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
