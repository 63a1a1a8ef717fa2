/*
 * Builds a complete maze run in memory and steps it, gathering the results in run and leaks. The
 * constructor makes the maze first, since the balls are parented to it and then handed to its
 * MazeDriver. From there each Step runs one fixed step, in which the driver turns the maze and
 * then checks the balls. The driver points back at the leaks and run members of EngineMazeScene,
 * so a scene object must stay where it was built.
 */
#pragma once
// The maze scene on the engine layer: a maze object with a kinematic body
// whose pieces are child objects with box colliders, keeper plates at
// z = +-3, and balls parented under the maze (they ride on its frame)
// spawned as the game spawns them, with the game's ball settings and
// gravity, and chained by spring joints.
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/SpringJoint.h"
#include "engine/platform/SeededRandom.h"
#include "engine/scene/Scene.h"
#include "maze/BallPhysics.h"
#include "maze/TurnRules.h"
#include "testbed/LeakCounter.h"
#include "testbed/MazeTurn.h"

namespace mazetest {

// 500 balls: the game's spawn grid has 18 columns.
constexpr float kBallScale = ball_physics::BallScale(18);
// The radius after scaling, for LeakCounter; the colliders get the unscaled kMeshRadius, since
// their objects carry the scale.
constexpr float kBallRadius = ball_physics::kMeshRadius * kBallScale;

struct MazeOptions {
    MazeLayout layout = BossMaze();
    int balls = 500;
    TurnMode turn = TurnMode::SquareWave;
    // Degrees per second; Turn multiplies it by the step length.
    float maxTurnRate = turn_rules::kTurnRate;
    float frameInertia = 0;
    float maxCarriedSpeed = 0;
    // Swept test for the few fast balls (falling, or whipped by the chain).
    bool continuous = ball_physics::kContinuousCollision;
    bool carried = true;
    float gravity = ball_physics::kGravity;
    float springStiffness = ball_physics::kChainStiffness;
    float springDamping = ball_physics::kChainDamping;
    float springSlack = ball_physics::kChainSlack;
};

struct MazeRun {
    int out = 0;
    // Counted per ball and step, not per ball.
    int nonFinite = 0;
    float topSpeed = 0;
    // Stays -1 if that never happens.
    float drainTime = -1;  // when at most two balls were left inside
    // Running totals, not per-second counts: entry 0 is the number out after one second, entry 1
    // after two.
    std::vector<int> outBySecond;
};

// Ball spawn of the game: an 18-column grid 4/18 apart, depth jitter -1..1.
inline engine::Vec3 SpawnPosition(int i) {
    // x follows the quotient and y the remainder. Ball 0 starts at (-2, -2); ball 499 has q = 27
    // and r = 13 and starts at x = 18 * 4 / 18 = 4, y = 4 * 4 / 18 = 0.89. Each call draws one
    // random number, so the depths depend on the order of calls.
    const int c = 18, half = c / 2;
    const int q = i / c, r = i % c;
    const float z = engine::SeededRandom::RangeFloat(-1, 1);
    return {(q - half) * 4.0f / c, (r - half) * 4.0f / c, z};
}

// Turns the maze, watches and counts the balls each fixed step (before the
// physics step, as the maze runtime does).
class MazeDriver : public engine::Component {
public:
    struct Ball {
        engine::SceneObject* object;
        engine::RigidBody* body;
        // The ball's number in LeakCounter; it stays the same while the inside list shrinks.
        int index;
    };
    MazeOptions options;
    LeakCounter* leaks = nullptr;
    MazeRun* run = nullptr;
    std::vector<Ball> inside;
    std::vector<engine::SceneObject*> fallen;
    engine::Transform* outside = nullptr;
    float turn = 0;
    float time = 0;

    void FixedUpdate() override {
        const float dt = scene().fixedDeltaTime;
        Turn(dt);
        Watch();
        time += dt;
        // The small addend makes up for rounding in the summed time, which may reach 0.99999 where
        // 1 is meant. Only one entry is added per step, so a step must not be longer than a
        // second.
        if (static_cast<int>(time / 1.0f + 1e-4f) > static_cast<int>(run->outBySecond.size()))
            run->outBySecond.push_back(run->out);
    }

private:
    void Turn(float dt) {
        // In a mode other than the two below, the target remains the present angle.
        float target = turn;
        if (options.turn == TurnMode::SquareWave) target = SquareWaveTarget(time);
        if (options.turn == TurnMode::Solver)
            target = SolverTarget(options.layout, *leaks, Positions(), turn);
        turn = EaseTurn(turn, target, options.maxTurnRate * dt);
        transform()->SetLocalEulerAngles({0, 0, turn});
    }

    std::vector<engine::Vec3> Positions() const {
        std::vector<engine::Vec3> out;
        for (const Ball& b : inside) out.push_back(b.object->transform()->localPosition());
        return out;
    }

    // Sorts the balls into those still inside and those that fell out, updating the run's figures
    // on the way. It runs before time advances, so drainTime is the time at the start of the step.
    void Watch() {
        // A height in world space, so the turn of the maze does not move it: 48 below the maze's
        // centre for the boss layout.
        const float exitY = transform()->position().y - options.layout.secureExit;
        std::vector<Ball> kept;
        for (const Ball& b : inside) {
            engine::Transform* t = b.object->transform();
            const engine::Vec3 p = t->localPosition();
            const float speed = glm::length(b.body->velocity());
            // A NaN or infinity in one term makes the whole sum non-finite, so one test covers all
            // four.
            if (!std::isfinite(p.x + p.y + p.z + speed)) ++run->nonFinite;
            run->topSpeed = std::max(run->topSpeed, speed);
            // Comes before the exit test, so that the move that takes a ball out is still checked
            // for a leak.
            leaks->Observe(b.index, p);
            // A NaN height fails this comparison, so such a ball counts as out.
            if (t->position().y > exitY) {
                kept.push_back(b);
                continue;
            }
            // Under the maze it would go on turning with it.
            t->SetParent(outside, true);
            fallen.push_back(b.object);
            ++run->out;
        }
        inside = std::move(kept);
        if (run->drainTime < 0 && inside.size() <= 2) run->drainTime = time;
        for (auto* b : fallen)
            if (b->activeSelf() && b->transform()->position().y < -1000) b->SetActive(false);
    }
};

class EngineMazeScene {
public:
    explicit EngineMazeScene(const MazeOptions& o)
        : options(o), leaks(o.layout, kBallRadius, o.balls) {
        world.frameInertia = o.frameInertia;
        world.maxCarriedSpeed = o.maxCarriedSpeed;
        world.SetGravity({0, -o.gravity, 0});
        scene.fixedDeltaTime = ball_physics::kFixedStep;
        scene.SetPhysics(&world);
        BuildMaze();
        BuildBalls();
        scene.FlushAwake();
    }

    // One frame of exactly one fixed step.
    void Step() { scene.Frame(scene.fixedDeltaTime); }
    void Run(float seconds) {
        // Rounded because the float quotient can land just under a whole number, and truncation
        // would then drop a step.
        const int n = static_cast<int>(std::lround(seconds / scene.fixedDeltaTime));
        for (int i = 0; i < n; ++i) Step();
    }

    MazeOptions options;
    // Members are destroyed in reverse order, so it must stay declared above scene, which holds a
    // pointer to it.
    engine::PhysicsWorld world;  // outlives the scene
    engine::Scene scene;
    LeakCounter leaks;
    MazeRun run;
    MazeDriver* driver = nullptr;
    engine::SceneObject* maze = nullptr;
    std::vector<engine::SceneObject*> balls;

private:
    void BuildMaze() {
        maze = scene.CreateObject("Maze");
        maze->AddComponent<engine::RigidBody>()->isKinematic = true;
        for (const WallPiece& w : options.layout.pieces) {
            engine::SceneObject* piece = scene.CreateObject("Piece", maze->transform());
            piece->transform()->SetLocalPosition(w.position);
            piece->transform()->SetLocalEulerAngles({0, 0, w.angle});
            piece->transform()->SetLocalScale(w.size);
            piece->AddComponent<engine::BoxCollider>();
        }
        // One unit thick, so the inner faces lie at 3 - 0.5 = 2.5, half the layout's depth of 5
        // and the face LeakCounter tests.
        for (float z : {-3.0f, 3.0f}) {
            engine::SceneObject* keeper = scene.CreateObject("Keeper", maze->transform());
            keeper->transform()->SetLocalPosition({0, 0, z});
            const float s = options.layout.keeperSize;
            keeper->transform()->SetLocalScale({s, s, 1});
            keeper->AddComponent<engine::BoxCollider>();
        }
        driver = maze->AddComponent<MazeDriver>();
        // A copy: later changes to the scene's own options do not reach the driver. The pointers
        // set below are used from the first fixed step on.
        driver->options = options;
        driver->leaks = &leaks;
        driver->run = &run;
        driver->outside = scene.CreateObject("Outside")->transform();
    }

    void BuildBalls() {
        // A fixed seed gives the same depth jitter in every run, so runs with different options
        // start alike.
        engine::SeededRandom::Seed(0);
        for (int i = 0; i < options.balls; ++i) {
            engine::SceneObject* b = scene.CreateObject(std::to_string(i), maze->transform());
            b->transform()->SetLocalPosition(SpawnPosition(i));
            b->transform()->SetLocalScale(engine::Vec3(kBallScale));
            auto* body = b->AddComponent<engine::RigidBody>();
            body->mass = ball_physics::kMass;
            body->friction = ball_physics::kFriction;
            body->restitution = ball_physics::kRestitution;
            body->drag = ball_physics::kLinearDrag;
            body->angularDrag = ball_physics::kAngularDrag;
            body->continuousCollision = options.continuous;
            body->carriedByParent = options.carried;
            b->AddComponent<engine::SphereCollider>()->radius = ball_physics::kMeshRadius;
            auto* spring = b->AddComponent<engine::SpringJoint>();
            spring->stiffness = options.springStiffness;
            spring->damping = options.springDamping;
            spring->minDistance = 0;
            spring->maxDistance = options.springSlack;
            balls.push_back(b);
        }
        // Links each ball to the next and the last one back to its neighbour: of 500, ball 498
        // connects to 499 and 499 to 498. A single ball has no neighbour, and the size check keeps
        // k - 1 from wrapping below zero.
        for (size_t k = 0; balls.size() > 1 && k < balls.size(); ++k) {
            const size_t to = k + 1 < balls.size() ? k + 1 : k - 1;
            balls[k]->GetComponent<engine::SpringJoint>()->connectedBody =
                balls[to]->GetComponent<engine::RigidBody>();
        }
        // The index matches the ball's place in balls and must stay below options.balls, the
        // number of tracks LeakCounter was given.
        for (size_t i = 0; i < balls.size(); ++i)
            driver->inside.push_back(
                {balls[i], balls[i]->GetComponent<engine::RigidBody>(), static_cast<int>(i)});
    }
};

}  // namespace mazetest
