/*
 * Runs balls inside a turning maze in a Bullet world of its own. The constructor builds the maze
 * body, then the balls, then the optional constraints between them. Each Step turns the maze and
 * carries the balls along, applies the springs, lets Bullet advance once and then records speeds,
 * leaks and exits. The maze's rotation links these stages: Turn updates it, and the later checks
 * use it to bring ball positions back into the maze's own frame.
 */
#pragma once
// The same maze scene written directly against Bullet, with the same design
// as the engine layer (balls carried by the maze's turn, hand-applied
// springs), so that the engine layer's own cost can be measured. Optionally
// with Bullet spring constraints instead of forces, to compare the models.
#include <btBulletDynamicsCommon.h>

#include <array>
#include <map>
#include <memory>
#include <vector>

#include "engine/physics/BulletMath.h"
#include "testbed/EngineMazeScene.h"

namespace mazetest {

namespace bt = engine::bt;

// Ball i of a bare scene: the game's ball settings, placed where the engine
// scene spawns it.
inline std::unique_ptr<btRigidBody> MakeBareBall(btSphereShape& shape, int i, bool continuous) {
    btVector3 inertia;
    shape.calculateLocalInertia(ball_physics::kMass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(ball_physics::kMass, nullptr, &shape, inertia);
    info.m_startWorldTransform.setOrigin(bt::ToBt(SpawnPosition(i)));
    info.m_friction = ball_physics::kFriction;
    info.m_restitution = ball_physics::kRestitution;
    info.m_linearDamping = ball_physics::kLinearDrag;
    info.m_angularDamping = ball_physics::kAngularDrag;
    auto b = std::make_unique<btRigidBody>(info);
    // Continuous detection starts once a ball moves more than its radius in one step. The swept
    // sphere is slightly smaller than the ball, so that resting contacts don't trigger it.
    if (continuous) {
        b->setCcdMotionThreshold(kBallRadius);
        b->setCcdSweptSphereRadius(kBallRadius * 0.9f);
    }
    return b;
}

// The chain's spring between two neighbouring balls, applied by hand as the
// engine does: a pull beyond the slack, damped along the chain.
inline void PullChain(btRigidBody& a, btRigidBody& b, const MazeOptions& options) {
    const btVector3 d = b.getCenterOfMassPosition() - a.getCenterOfMassPosition();
    const btScalar length = d.length();
    const btScalar beyond = length - options.springSlack;
    // With a slack of zero or more this also catches two balls at the same point, before the
    // division by length.
    if (beyond <= 0) return;
    const btVector3 n = d / length;
    const btScalar separating = (b.getLinearVelocity() - a.getLinearVelocity()).dot(n);
    // Separating is positive while the gap grows, so damping adds to the pull then and reduces it
    // while the balls close in. With slack 1, length 1.5, stiffness 100, damping 2 and a
    // separating speed of 3, the force is 50 + 6 = 56.
    const btVector3 f = n * (options.springStiffness * beyond + options.springDamping * separating);
    a.applyCentralForce(f);
    b.applyCentralForce(-f);
    // Bullet doesn't move sleeping bodies, so a stretched pair with a sleeper is woken together.
    // The small margin lets a chain that is barely taut fall asleep.
    if (beyond > 0.01f && !(a.isActive() && b.isActive())) {
        a.activate();
        b.activate();
    }
}

class BareMazeScene {
public:
    explicit BareMazeScene(const MazeOptions& o, bool springConstraints = false)
        : options(o), leaks(o.layout, kBallRadius, o.balls) {
        world.setGravity(btVector3(0, -o.gravity, 0));
        BuildMaze();
        BuildBalls();
        if (springConstraints) BuildSpringConstraints();
    }
    ~BareMazeScene() {
        // The world holds raw pointers and is destroyed after the bodies and constraints, which
        // are declared below it. They are therefore taken out first, constraints before the bodies
        // they join.
        for (auto& c : constraints) world.removeConstraint(c.get());
        for (auto& b : balls) world.removeRigidBody(b.get());
        world.removeRigidBody(maze.get());
    }

    void Step() {
        const float dt = ball_physics::kFixedStep;
        Turn(dt);
        // The constraints replace the hand-applied springs; running both would pull each pair
        // twice. Bullet clears forces after a step, so the springs are applied anew each time.
        if (constraints.empty()) ApplySprings();
        // Zero substeps makes Bullet take a single step of exactly dt, with no interpolation or
        // leftover time.
        world.stepSimulation(dt, 0, dt);
        Watch();
        time += dt;
    }

    MazeOptions options;
    LeakCounter leaks;
    MazeRun run;

private:
    void BuildMaze() {
        for (const WallPiece& w : options.layout.pieces)
            AddPiece(bt::Pose(w.position, engine::QuatFromEuler({0, 0, w.angle})), w.size);
        const float s = options.layout.keeperSize;
        // Two plates close the maze at front and back. They are 1 thick and centred at 3 and -3,
        // so the space between them is 5 deep.
        for (float z : {-3.0f, 3.0f})
            AddPiece(bt::Pose({0, 0, z}, engine::Quat(1, 0, 0, 0)), {s, s, 1});
        // The groups are attached only once they are full, because a compound takes a child's
        // bounds at the moment it is added.
        for (auto& group : groups) compound.addChildShape(btTransform::getIdentity(), group.get());
        btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, &compound);
        maze = std::make_unique<btRigidBody>(info);
        // Kinematic: the body goes where Turn puts it, and contacts can't push it.
        maze->setCollisionFlags(maze->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        maze->setActivationState(DISABLE_DEACTIVATION);
        world.addRigidBody(maze.get(), btBroadphaseProxy::StaticFilter,
                           btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
    }

    // Pieces grouped in nested compounds of 10-unit cells, as the engine does.
    void AddPiece(const btTransform& pose, const engine::Vec3& size) {
        shapes.push_back(std::make_unique<btBoxShape>(bt::ToBt(size * 0.5f)));
        // A piece longer than a cell would stretch its group's bounds over the neighbouring cells,
        // so it goes straight into the root compound.
        if (std::max({size.x, size.y, size.z}) > 10) {
            compound.addChildShape(pose, shapes.back().get());
            return;
        }
        const btVector3 c = pose.getOrigin() / 10;
        // Floor keeps the cells equal around the origin: x = -3 falls in cell -1 and x = 3 in cell
        // 0, where a plain cast would put both in 0.
        const std::array<int, 3> key{static_cast<int>(std::floor(c.x())),
                                     static_cast<int>(std::floor(c.y())),
                                     static_cast<int>(std::floor(c.z()))};
        // A new key yields a null pointer; the reference lets the new group be stored in the map
        // directly.
        btCompoundShape*& cell = cells[key];
        if (!cell) {
            groups.push_back(std::make_unique<btCompoundShape>());
            cell = groups.back().get();
        }
        cell->addChildShape(pose, shapes.back().get());
    }

    void BuildBalls() {
        engine::SeededRandom::Seed(0);
        for (int i = 0; i < options.balls; ++i) {
            auto b = MakeBareBall(ballShape, i, options.continuous);
            world.addRigidBody(b.get());
            balls.push_back(std::move(b));
            // The vectors inside and frameVelocity run parallel to balls and share its index, so
            // each ball needs an entry in all three.
            inside.push_back(true);
            frameVelocity.emplace_back(0, 0, 0);
        }
    }

    void BuildSpringConstraints() {
        // Written as k + 1 < size because size - 1 would wrap around with no balls.
        for (size_t k = 0; k + 1 < balls.size(); ++k) {
            btTransform a, b;
            a.setIdentity();
            b.setIdentity();
            auto c =
                std::make_unique<btGeneric6DofSpring2Constraint>(*balls[k], *balls[k + 1], a, b);
            const btScalar slack = options.springSlack;
            // The limits apply per axis, so the free space is a box: at slack 1 its corner is
            // about 1.73 away, whereas PullChain measures the straight distance.
            c->setLinearLowerLimit(btVector3(-slack, -slack, -slack));
            c->setLinearUpperLimit(btVector3(slack, slack, slack));
            // A lower limit above the upper one leaves the axis free in Bullet, so the balls can
            // roll independently.
            c->setAngularLowerLimit(btVector3(1, 1, 1));
            c->setAngularUpperLimit(btVector3(-1, -1, -1));
            for (int axis = 0; axis < 3; ++axis) {
                c->enableSpring(axis, true);
                c->setStiffness(axis, options.springStiffness);
                c->setDamping(axis, options.springDamping);
            }
            world.addConstraint(c.get(), true);
            constraints.push_back(std::move(c));
        }
    }

    // Balls that have left are skipped, so an index in the result is not a ball's index.
    std::vector<engine::Vec3> LocalPositions() const {
        std::vector<engine::Vec3> out;
        const btQuaternion back = rotation.inverse();
        for (size_t i = 0; i < balls.size(); ++i)
            if (inside[i])
                out.push_back(
                    bt::FromBt(quatRotate(back, balls[i]->getWorldTransform().getOrigin())));
        return out;
    }

    void Turn(float dt) {
        // Starting from the current turn makes the maze stand still in a mode that sets no target.
        float target = turn;
        if (options.turn == TurnMode::SquareWave) target = SquareWaveTarget(time);
        if (options.turn == TurnMode::Solver)
            target = SolverTarget(options.layout, leaks, LocalPositions(), turn);
        turn = EaseTurn(turn, target, options.maxTurnRate * dt);
        const btQuaternion next = bt::ToBt(engine::QuatFromEuler({0, 0, turn}));
        // The turn of this step alone, taken before rotation is overwritten.
        const btQuaternion dq = next * rotation.inverse();
        rotation = next;
        maze->setWorldTransform(btTransform(next));
        // Bullet derives a kinematic body's velocity from the difference between these two
        // transforms. Setting both gives the maze none, so the balls get its motion from Carry and
        // not a second time through contacts.
        maze->setInterpolationWorldTransform(btTransform(next));
        btQuaternion q = dq;
        // q and -q are the same rotation; a non-negative w selects the shorter way round.
        if (q.getW() < 0) q = -q;
        const btVector3 axis(q.x(), q.y(), q.z());
        const btScalar sine = axis.length();
        const bool still = sine < 1e-7f;
        // The vector part's length is the sine of half the angle, so this is the unit axis times
        // angle over dt. A turn of 1.2 degrees in 0.02 s gives about 1.05 rad/s. The still case
        // avoids dividing by zero.
        const btVector3 omega =
            still ? btVector3(0, 0, 0) : axis * (2 * std::atan2(sine, q.getW()) / (sine * dt));
        for (size_t i = 0; i < balls.size(); ++i) {
            if (!inside[i]) continue;
            if (still) {
                frameVelocity[i].setZero();
                continue;
            }
            Carry(*balls[i], dq, omega, frameVelocity[i]);
        }
    }

    // Moves a ball rigidly with the maze about the origin, turning its position, orientation and
    // velocities by dq, then corrects the velocity for the frame's own motion.
    void Carry(btRigidBody& b, const btQuaternion& dq, const btVector3& omega,
               btVector3& frameVel) {
        btTransform t = b.getWorldTransform();
        t.setOrigin(quatRotate(dq, t.getOrigin()));
        t.setRotation(dq * t.getRotation());
        b.setWorldTransform(t);
        b.setInterpolationWorldTransform(t);
        const btVector3 old = b.getLinearVelocity();
        btVector3 v = quatRotate(dq, old);
        const btVector3 now = omega.cross(t.getOrigin());
        // At 0 the velocity simply turns with the maze. At 1 it becomes old + frameVel - now,
        // which keeps the ball's motion in space apart from the part the carrying already
        // supplies. Values between blend the two.
        if (options.frameInertia > 0) v += options.frameInertia * ((old + frameVel - now) - v);
        const btScalar speed = v.length();
        if (options.maxCarriedSpeed > 0 && speed > options.maxCarriedSpeed)
            v *= options.maxCarriedSpeed / speed;
        // Kept for the next step, which needs this frame velocity as its previous one.
        frameVel = now;
        b.setLinearVelocity(v);
        b.setAngularVelocity(quatRotate(dq, b.getAngularVelocity()));
        b.activate(true);
    }

    void ApplySprings() {
        // The last ball has no successor and pairs with the one before it: three balls give 0-1,
        // 1-2 and 2-1, so the final pair is pulled twice.
        for (size_t k = 0; balls.size() > 1 && k < balls.size(); ++k) {
            PullChain(*balls[k], *balls[k + 1 < balls.size() ? k + 1 : k - 1], options);
        }
    }

    void Watch() {
        const btQuaternion back = rotation.inverse();
        for (size_t i = 0; i < balls.size(); ++i) {
            if (!inside[i]) continue;
            const btVector3 p = balls[i]->getWorldTransform().getOrigin();
            const float speed = balls[i]->getLinearVelocity().length();
            // One NaN or infinite term makes the whole sum non-finite, so a single test covers all
            // four.
            if (!std::isfinite(p.x() + p.y() + p.z() + speed)) ++run.nonFinite;
            run.topSpeed = std::max(run.topSpeed, speed);
            leaks.Observe(static_cast<int>(i), bt::FromBt(quatRotate(back, p)));
            // The exit is judged by world height, not in the maze's frame. A ball that is out is
            // no longer carried or watched, but stays in the world.
            if (p.y() > -options.layout.secureExit) continue;
            inside[i] = false;
            ++run.out;
        }
    }

    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    std::vector<std::unique_ptr<btBoxShape>> shapes;
    btCompoundShape compound;
    std::vector<std::unique_ptr<btCompoundShape>> groups;
    std::map<std::array<int, 3>, btCompoundShape*> cells;
    std::unique_ptr<btRigidBody> maze;
    btSphereShape ballShape{kBallRadius};
    std::vector<std::unique_ptr<btRigidBody>> balls;
    std::vector<bool> inside;
    // Velocity of the turning maze at each ball's place in the last step; zero after a step
    // without a turn.
    std::vector<btVector3> frameVelocity;
    std::vector<std::unique_ptr<btTypedConstraint>> constraints;
    btQuaternion rotation{0, 0, 0, 1};
    float turn = 0;
    float time = 0;
};

}  // namespace mazetest
