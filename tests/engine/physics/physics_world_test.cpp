// Bodies, colliders, frames, triggers and springs on small scenes.
#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/SpringJoint.h"
#include "engine/scene/Scene.h"

using namespace engine;

namespace {

// The world is declared before the scene and so destroyed after it: the scene keeps a pointer to
// the world, and its bodies and colliders go while the world still exists.
struct TestWorld {
    PhysicsWorld world;
    Scene scene;
    TestWorld() { scene.SetPhysics(&world); }

    // `at` is a world position even when a parent is given, unlike in Box. Under a tray at y 5, a
    // ball at y 5.5 therefore sits at local y 0.5. The collider keeps its default size, a ball of
    // diameter 1.
    SceneObject* Ball(const Vec3& at, Transform* parent = nullptr) {
        SceneObject* o = scene.CreateObject("Ball", parent);
        o->transform()->SetPosition(at);
        o->AddComponent<RigidBody>();
        o->AddComponent<SphereCollider>();
        return o;
    }
    // `at` and `scale` are local to the parent. The collider keeps its default unit size, so
    // `scale` gives the full side lengths: a floor at y -0.5 with height 1 has its top at 0.
    SceneObject* Box(const Vec3& at, const Vec3& scale, Transform* parent = nullptr) {
        SceneObject* o = scene.CreateObject("Box", parent);
        o->transform()->SetLocalPosition(at);
        o->transform()->SetLocalScale(scale);
        o->AddComponent<BoxCollider>();
        return o;
    }
    void Run(float seconds) {
        // The quotient can come out just under a whole number, and the cast would then drop a
        // frame; adding 0.5 rounds it. Run(3) is 150 frames.
        for (int i = 0; i < static_cast<int>(seconds / 0.02f + 0.5f); ++i) scene.Frame(0.02f);
    }
};

std::shared_ptr<Mesh> UnitCubeMesh() {
    auto m = std::make_shared<Mesh>();
    // Bits 0, 1 and 2 of the corner's index pick the side in x, y and z: corner 5 is binary 101,
    // so it lies at (0.5, -0.5, 0.5).
    for (int i = 0; i < 8; ++i)
        m->positions.push_back({i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f});
    // Two triangles for each face: the first six indices use corners 0 to 3, those with bit 2
    // clear, and so make the face at z -0.5.
    m->indices = {0, 1, 3, 0, 3, 2, 4, 6, 7, 4, 7, 5, 0, 4, 5, 0, 5, 1,
                  2, 3, 7, 2, 7, 6, 0, 2, 6, 0, 6, 4, 1, 5, 7, 1, 7, 3};
    return m;
}

// Records trigger notifications on its object.
struct TriggerLog : Component {
    // Plain counts, so that a repeated notification shows as a number above 1 where a flag would
    // hide it.
    int enters = 0, exits = 0;
    void OnTriggerEnter(Collider*) override { ++enters; }
    void OnTriggerExit(Collider*) override { ++exits; }
};

}  // namespace

TEST(PhysicsWorld, BallComesToRestOnEachKindOfStaticShape) {
    struct Case {
        const char* name;
        std::function<void(SceneObject*)> shape;  // adds the floor's collider
        float restY;                              // centre of a unit ball at rest
    };
    const Case cases[] = {
        {"box", [](SceneObject* o) { o->AddComponent<BoxCollider>(); }, 0.5f + 0.5f},
        {"capsule along x",
         [](SceneObject* o) {
             auto* c = o->AddComponent<CapsuleCollider>();
             // Lies along x, so the ball coming down at z 0 lands on its ridge. The floor's scale
             // across that axis is 1 in y and 4 in z, and the larger one widens the radius.
             c->direction = 0;
             c->height = 4;
         },
         2.0f + 0.5f},  // radius 0.5 scaled by the larger cross scale, 4
        {"convex mesh",
         [](SceneObject* o) {
             auto* c = o->AddComponent<MeshCollider>();
             c->mesh = UnitCubeMesh();
             c->convex = true;
         },
         0.5f + 0.5f},
        {"concave mesh",
         [](SceneObject* o) { o->AddComponent<MeshCollider>()->mesh = UnitCubeMesh(); }, 1.0f},
        {"disabled box", [](SceneObject* o) { o->AddComponent<BoxCollider>()->SetEnabled(false); },
         -1e9f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestWorld w;
        SceneObject* floor = w.scene.CreateObject("Floor");
        floor->transform()->SetLocalScale({4, 1, 4});
        c.shape(floor);
        // Slightly off centre in x, so that on the concave mesh the ball lands within a top
        // triangle and not on the diagonal the two share, which runs through the middle.
        SceneObject* ball = w.Ball({0.1f, 3, 0});
        w.Run(3);
        const float y = ball->transform()->position().y;
        // The huge negative rest height marks the case with no floor to land on, where the ball
        // has to keep falling; the limit lies far from the -1e9 so that no exact float comparison
        // is needed.
        if (c.restY < -1e8f)
            EXPECT_LT(y, -10);
        else
            EXPECT_NEAR(y, c.restY, 0.06f);
    }
}

// A collider on a child turned under an unevenly scaled parent takes the
// size its shape is drawn at: turned 90 degrees about x under (1, 1, 5), the
// child's depth (its y) is stretched, not its z (the corner fillets of the
// ring mazes, whose colliders once stood five times too long across the way).
TEST(PhysicsWorld, TurnedChildUnderUnevenParentCollidesAtItsDrawnSize) {
    struct Case {
        const char* name;
        std::function<void(SceneObject*)> shape;
    };
    const Case cases[] = {
        {"box", [](SceneObject* o) { o->AddComponent<BoxCollider>(); }},
        {"convex mesh",
         [](SceneObject* o) {
             auto* c = o->AddComponent<MeshCollider>();
             c->mesh = UnitCubeMesh();
             c->convex = true;
         }},
        {"concave mesh",
         [](SceneObject* o) { o->AddComponent<MeshCollider>()->mesh = UnitCubeMesh(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestWorld w;
        SceneObject* parent = w.scene.CreateObject("Parent");
        parent->transform()->SetLocalScale({1, 1, 5});
        SceneObject* floor = w.scene.CreateObject("Floor", parent->transform());
        floor->transform()->SetLocalEulerAngles({90, 0, 0});
        // The turn puts the child's y along the parent's z, so 0.8 * 5 = 4 is the depth, and its z
        // of 1 becomes the height. Multiplying the scales without regard to the turn would give
        // (4, 0.8, 5), a floor 5 high with its top at 2.5, and the ball would rest at 3.
        floor->transform()->SetLocalScale({4, 0.8f, 1});  // drawn 4 x 1 x 4, top at y 0.5
        c.shape(floor);
        SceneObject* ball = w.Ball({0.1f, 4, 0});
        w.Run(3);
        EXPECT_NEAR(ball->transform()->position().y, 0.5f + 0.5f, 0.06f);
    }
}

TEST(PhysicsWorld, GravityIsSettable) {
    TestWorld w;
    w.world.SetGravity({0, 0, 0});
    SceneObject* ball = w.Ball({0, 0, 0});
    // Set before the world has run a frame, and must still count: 2 units per second for one
    // second ends at x 2, with nothing slowing the ball or pulling it down.
    ball->GetComponent<RigidBody>()->SetVelocity({2, 0, 0});
    w.Run(1);
    EXPECT_NEAR(ball->transform()->position().x, 2, 0.01f);
    EXPECT_NEAR(ball->transform()->position().y, 0, 1e-4f);
    EXPECT_EQ(w.world.gravity(), Vec3(0));
}

TEST(PhysicsWorld, ChildCollidersFormOneCompoundBody) {
    TestWorld w;
    SceneObject* maze = w.scene.CreateObject("Maze");
    maze->AddComponent<RigidBody>()->isKinematic = true;
    for (int i = 0; i < 100; ++i) w.Box({i * 1.0f, 0, 0}, {1, 1, 1}, maze->transform());
    // Has no RigidBody on itself or above it, so each of its boxes counts as a static object of
    // its own.
    SceneObject* loose = w.scene.CreateObject("Loose");
    for (int i = 0; i < 3; ++i) w.Box({i * 1.0f, -5, 0}, {1, 1, 1}, loose->transform());
    // One frame lets the world take in the new objects before its stats are read; the same holds
    // after the body is switched off below.
    w.Run(0.02f);
    PhysicsWorld::Stats s = w.world.stats();
    EXPECT_EQ(s.bodies, 1);
    EXPECT_EQ(s.compoundPieces, 100);
    EXPECT_EQ(s.staticObjects, 3);

    // A body switched off hands its pieces to the world as static colliders.
    maze->GetComponent<RigidBody>()->SetEnabled(false);
    w.Run(0.02f);
    s = w.world.stats();
    EXPECT_EQ(s.bodies, 0);
    // The 100 pieces of the maze plus the 3 loose boxes.
    EXPECT_EQ(s.staticObjects, 103);
}

// A frame (kinematic body) jumps 10 units and turns 90 degrees in one step.
// A ball riding on it moves with it and is not thrown; a ball that does not
// ride stays where the world had it and falls out of the moved frame.
TEST(PhysicsWorld, CarriedBodiesMoveWithTheirFrame) {
    for (bool carried : {true, false}) {
        SCOPED_TRACE(carried ? "carried" : "not carried");
        TestWorld w;
        SceneObject* frame = w.scene.CreateObject("Frame");
        frame->AddComponent<RigidBody>()->isKinematic = true;
        w.Box({0, -0.5f, 0}, {6, 1, 6}, frame->transform());
        SceneObject* ball = w.Ball({1, 0.5f, 0}, frame->transform());
        ball->GetComponent<RigidBody>()->carriedByParent = carried;
        // Lets the ball settle on the frame first, so that the move afterwards is the only thing
        // that can disturb it.
        w.Run(1);
        frame->transform()->SetLocalPosition({10, 0, 0});
        frame->transform()->SetLocalEulerAngles({0, 90, 0});
        w.Run(0.02f);
        const Vec3 p = ball->transform()->position();
        auto* body = ball->GetComponent<RigidBody>();
        if (carried) {
            // The ball sat at (1, 0.5, 0) in the frame. A turn of 90 degrees about y takes its x
            // of 1 to z -1, and the jump adds 10 to x.
            EXPECT_NEAR(p.x, 10, 0.05f);
            EXPECT_NEAR(p.z, -1, 0.05f);
            // The ball went about 9 units in 0.02 s. Were that taken as its speed, it would be
            // thrown at some 450 units per second.
            EXPECT_LT(glm::length(body->velocity()), 0.3f);
        } else {
            // Only x is compared, since the ball has nothing under it any more and its height is
            // changing.
            EXPECT_NEAR(p.x, 1, 0.05f);
        }
    }
}

// The same turning tray simulated in the tray's own frame (static pieces,
// turning gravity) and with its balls carried in world space: a ball riding
// on the tray, a ball that left it and falls free, and one in the world
// resting on a floor must end where the other design puts them, with the
// same velocities in world axes.
TEST(PhysicsWorld, SimulatingInTheFrameMatchesCarryingInWorldSpace) {
    struct Result {
        Vec3 riding, riderVelocity, freed, freedVelocity, resting;
        const RigidBody* frame;
    };
    auto run = [](bool inFrame) {
        TestWorld w;
        w.world.simulateInFrame = inFrame;
        w.Box({0, -20, 0}, {40, 1, 40});  // the world's floor, outside the tray
        // Touches the floor from the start (-19.5 + 0.5) and is no child of the tray. Simulated in
        // the tray's frame it has to be moved against the tilt, so any error there shows as drift.
        SceneObject* resting = w.Ball({8, -19, 0});
        SceneObject* tray = w.scene.CreateObject("Tray");
        tray->AddComponent<RigidBody>()->isKinematic = true;
        tray->transform()->SetPosition({0, 5, 0});
        w.Box({0, -0.5f, 0}, {10, 1, 4}, tray->transform());
        // A wall at the tray's +x end, the side that the tilt lowers. Its inner face is at local x
        // 4, so the rider, with radius 0.5, stops near 3.5.
        w.Box({4.5f, 0.5f, 0}, {1, 2, 4}, tray->transform());
        SceneObject* rider = w.Ball({-1, 5.5f, 0}, tray->transform());
        SceneObject* freed = w.Ball({-3, 5.5f, 0}, tray->transform());
        w.Run(0.5f);
        for (int i = 0; i < 100; ++i) {  // tilts 40 degrees over two seconds
            tray->transform()->SetLocalEulerAngles({0, 0, -0.4f * static_cast<float>(i + 1)});
            // Let go after the tray has taken this frame's angle (16.4 degrees) and before the
            // frame runs. Keeping the world position, the ball then has 60 frames, or 1.2 s, on
            // its own.
            if (i == 40) freed->transform()->SetParent(nullptr, true);
            w.scene.Frame(0.02f);
        }
        Result r;
        // Taken in the tray's coordinates, where both designs should agree however the tray
        // stands; the freed and the resting ball are compared in world coordinates.
        r.riding = rider->transform()->localPosition();
        r.riderVelocity = rider->GetComponent<RigidBody>()->velocity();
        r.freed = freed->transform()->position();
        r.freedVelocity = freed->GetComponent<RigidBody>()->velocity();
        r.resting = resting->transform()->position();
        r.frame = w.world.frameBody();
        // The world names a frame body only when it simulates in the frame. The pointer is just
        // tested for null here, because the world and its bodies are gone once this lambda
        // returns.
        EXPECT_EQ(r.frame != nullptr, inFrame);
        return r;
    };
    const Result world = run(false), frame = run(true);
    auto near = [](Vec3 a, Vec3 b, float tolerance) {
        EXPECT_LT(glm::length(a - b), tolerance)
            << a.x << " " << a.y << " " << a.z << " vs " << b.x << " " << b.y << " " << b.z;
    };
    near(frame.riding, world.riding, 0.05f);
    near(frame.riderVelocity, world.riderVelocity, 0.1f);
    near(frame.freed, world.freed, 0.05f);
    near(frame.freedVelocity, world.freedVelocity, 0.1f);
    near(frame.resting, world.resting, 0.01f);
    // Starting from -1, the rider must really have moved; two runs in which nothing happened would
    // also match each other.
    EXPECT_GT(world.riding.x, 2) << "the rider rolled down the tilted tray to its wall";
}

TEST(PhysicsWorld, ReactivatedBodiesComeBackAtRestWhereTheirTransformIs) {
    struct Case {
        const char* name;
        Vec3 velocitySetWhileInactive;
    };
    for (const Case& c : {Case{"at rest", Vec3(0)}, Case{"velocity set", Vec3(3, 0, 0)}}) {
        SCOPED_TRACE(c.name);
        TestWorld w;
        w.world.SetGravity({0, 0, 0});
        SceneObject* ball = w.Ball({0, 0, 0});
        auto* body = ball->GetComponent<RigidBody>();
        body->SetVelocity({5, 0, 0});
        w.Run(0.2f);
        ball->SetActive(false);
        w.Run(0.2f);
        EXPECT_EQ(w.world.stats().bodies, 0);
        ball->transform()->SetPosition({0, 7, 0});
        // Velocity set on an inactive body has to take effect once it is active again, and the 5
        // from before must be gone: after one second x equals the speed set here, 0 or 3, while y
        // stays at the new 7.
        body->SetVelocity(c.velocitySetWhileInactive);
        ball->SetActive(true);
        w.Run(1);
        EXPECT_NEAR(ball->transform()->position().x, c.velocitySetWhileInactive.x, 0.01f);
        EXPECT_NEAR(ball->transform()->position().y, 7, 0.01f);
    }
}

// A ball sits inside a trigger; each way of ending the overlap must give the
// trigger's and the ball's objects exactly one exit.
TEST(PhysicsWorld, TriggerOverlapsEndWithExactlyOneExit) {
    struct Case {
        const char* name;
        std::function<void(TestWorld&, SceneObject* trigger, SceneObject* ball)> end;
        int entersAfter;  // re-parenting starts a new overlap
    };
    const Case cases[] = {
        {"trigger turned solid",
         [](TestWorld&, SceneObject* t, SceneObject*) {
             t->GetComponent<BoxCollider>()->isTrigger = false;
         },
         1},
        {"trigger disabled",
         [](TestWorld&, SceneObject* t, SceneObject*) {
             t->GetComponent<BoxCollider>()->SetEnabled(false);
         },
         1},
        {"ball collider disabled",
         [](TestWorld&, SceneObject*, SceneObject* b) {
             b->GetComponent<SphereCollider>()->SetEnabled(false);
         },
         1},
        {"ball deactivated", [](TestWorld&, SceneObject*, SceneObject* b) { b->SetActive(false); },
         1},
        {"trigger deactivated",
         [](TestWorld&, SceneObject* t, SceneObject*) { t->SetActive(false); }, 1},
        {"ball re-parented",
         [](TestWorld& w, SceneObject*, SceneObject* b) {
             // The ball stays inside the trigger, but changing its parent ends the old overlap and
             // begins a new one: one exit, then a second enter.
             b->transform()->SetParent(w.scene.CreateObject("Other")->transform());
         },
         2},
        {"ball destroyed", [](TestWorld& w, SceneObject*, SceneObject* b) { w.scene.Destroy(b); },
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestWorld w;
        w.world.SetGravity({0, 0, 0});
        SceneObject* trigger = w.Box({0, 0, 0}, {3, 3, 3});
        trigger->GetComponent<BoxCollider>()->isTrigger = true;
        auto* triggerLog = trigger->AddComponent<TriggerLog>();
        SceneObject* ball = w.Ball({0, 0, 0});
        auto* ballLog = ball->AddComponent<TriggerLog>();
        w.Run(0.1f);
        // Everything after this depends on an overlap being there to end, so the case stops here
        // if there is none.
        ASSERT_EQ(triggerLog->enters, 1);
        EXPECT_EQ(ballLog->enters, 1);
        EXPECT_EQ(triggerLog->exits, 0);
        c.end(w, trigger, ball);
        // Runs on for many frames after the change, so that a second exit sent later would be
        // counted too.
        w.Run(0.5f);
        // Only the trigger's log is read from here on: where the ball is destroyed, its own log
        // goes with it.
        EXPECT_EQ(triggerLog->exits, 1);
        EXPECT_EQ(triggerLog->enters, c.entersAfter);
        // After re-parenting, the new overlap is still going on, so the count of overlaps is zero
        // only in the other cases.
        if (c.entersAfter == 1) {
            EXPECT_EQ(w.world.stats().overlaps, 0);
        }
    }
}

TEST(PhysicsWorld, BallPassingThroughTriggerEntersAndLeavesOnce) {
    TestWorld w;
    w.world.SetGravity({0, 0, 0});
    SceneObject* trigger = w.Box({0, 0, 0}, {1, 1, 1});
    trigger->GetComponent<BoxCollider>()->isTrigger = true;
    auto* log = trigger->AddComponent<TriggerLog>();
    SceneObject* ball = w.Ball({-5, 0, 0});
    ball->GetComponent<RigidBody>()->SetVelocity({5, 0, 0});
    // From -5 at speed 5 the ball reaches about 5. It touches the trigger between x -1 and 1, some
    // 20 frames, and those must give one enter and not one for each frame.
    w.Run(2);
    EXPECT_GT(ball->transform()->position().x, 4);  // a trigger does not push
    EXPECT_EQ(log->enters, 1);
    EXPECT_EQ(log->exits, 1);
}

TEST(PhysicsWorld, SpringPullsOnlyBeyondItsSlackAndFollowsItsConnectedBody) {
    TestWorld w;
    w.world.SetGravity({0, 0, 0});
    SceneObject* a = w.Ball({0, 0, 0});
    SceneObject* b = w.Ball({4, 0, 0});
    SceneObject* c = w.Ball({0, 0, 4});
    SceneObject* near = w.Ball({0, 10, 0});
    // 1.5 from `near`: inside the slack of 2, yet more than the two radii of 0.5 together, so
    // neither the spring nor a contact moves this pair.
    SceneObject* anchor = w.Ball({0, 11.5f, 0});
    auto* spring = a->AddComponent<SpringJoint>();
    spring->maxDistance = 2;
    spring->damping = 2;
    spring->connectedBody = b->GetComponent<RigidBody>();
    auto* slack = near->AddComponent<SpringJoint>();
    slack->maxDistance = 2;
    slack->connectedBody = anchor->GetComponent<RigidBody>();
    w.Run(6);
    const auto distance = [](SceneObject* p, SceneObject* q) {
        return glm::length(p->transform()->position() - q->transform()->position());
    };
    EXPECT_LT(distance(a, b), 2.2f);
    // The spring draws `a` along x, across the line to `c`, so this distance changes little:
    // moving 1 unit makes it sqrt(1 + 16), about 4.12.
    EXPECT_NEAR(distance(a, c), 4, 1.0f);
    // Swapped while the joint is in use; the spring must let go of `b` and pull towards `c` from
    // the next frames on.
    spring->connectedBody = c->GetComponent<RigidBody>();
    w.Run(6);
    EXPECT_LT(distance(a, c), 2.2f);
    EXPECT_NEAR(distance(near, anchor), 1.5f, 1e-4f) << "inside its slack: no force";
}

// What the maze runtime relies on when a ball leaves the maze: re-parenting
// keeps its world position and velocity, and from then on the turning maze
// no longer carries it.
TEST(PhysicsWorld, ReparentedBodyKeepsItsWorldMotionAndStopsRiding) {
    TestWorld w;
    w.world.SetGravity({0, 0, 0});
    SceneObject* maze = w.scene.CreateObject("Maze");
    maze->AddComponent<RigidBody>()->isKinematic = true;
    // carriedByParent is left alone, so this also shows that a body under a kinematic parent rides
    // with it by default.
    SceneObject* ball = w.Ball({5, 0, 0}, maze->transform());
    auto* body = ball->GetComponent<RigidBody>();
    body->SetVelocity({0, 1, 0});
    float turn = 0;
    const auto turnFor = [&](float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / 0.02f + 0.5f); ++i) {
            // Kept outside the lambda, so the second call goes on from 90 degrees and the maze
            // doesn't jump back to 0.
            turn += 2;  // 100 degrees per second
            maze->transform()->SetLocalEulerAngles({0, 0, turn});
            w.scene.Frame(0.02f);
        }
    };
    turnFor(0.9f);
    // Carried: a quarter turn later its velocity has turned with the maze.
    EXPECT_NEAR(body->velocity().x, -1, 0.01f);
    // In the maze's own coordinates the ball went straight: 0.9 s at speed 1 takes it from (5, 0,
    // 0) to (5, 0.9, 0).
    EXPECT_NEAR(glm::length(ball->transform()->localPosition() - Vec3(5, 0.9f, 0)), 0, 0.01f);

    const Vec3 before = ball->transform()->position();
    const Vec3 velocity = body->velocity();
    ball->transform()->SetParent(nullptr, true);
    // Compared before any frame has run, so the change of parent by itself must leave the velocity
    // exactly as it was.
    EXPECT_EQ(body->velocity(), velocity);
    turnFor(1);
    // Over exactly one second the distance moved and the velocity are the same numbers, so they
    // can be compared directly.
    const Vec3 moved = ball->transform()->position() - before;
    EXPECT_NEAR(glm::length(moved - velocity), 0, 0.02f) << "a straight line, not an arc";
    EXPECT_NEAR(glm::length(body->velocity() - velocity), 0, 1e-4f);
}

TEST(PhysicsWorld, TriggerNamesThePieceOfACompoundBodyThatEntered) {
    TestWorld w;
    w.world.SetGravity({0, 0, 0});
    SceneObject* trigger = w.Box({0, 0, 0}, {1, 1, 1});
    trigger->GetComponent<BoxCollider>()->isTrigger = true;
    struct Named : Component {
        std::vector<std::string> names;
        // `other` has to be the collider of the piece that touched, so its object's name is that
        // of the piece and not \"Body\". The names are set before the first frame, in time for
        // this callback.
        void OnTriggerEnter(Collider* other) override {
            names.push_back(other->gameObject()->name);
        }
    };
    auto* log = trigger->AddComponent<Named>();
    SceneObject* body = w.scene.CreateObject("Body");
    body->transform()->SetPosition({-3, 0, 0});
    body->AddComponent<RigidBody>()->SetVelocity({2, 0, 0});
    // Starts at world x -2 and reaches 0 after one second, inside the trigger. The back piece is 5
    // units up and passes over it, so a second name would mean that the whole body was reported.
    SceneObject* front = w.Box({1, 0, 0}, {0.5f, 0.5f, 0.5f}, body->transform());
    front->name = "Front";
    SceneObject* back = w.Box({-1, 5, 0}, {0.5f, 0.5f, 0.5f}, body->transform());
    back->name = "Back";
    w.Run(1);
    EXPECT_EQ(log->names, std::vector<std::string>{"Front"});
}

// Two balls enter one trigger in the same step; the first enter announced
// destroys the other ball. The other was never announced, so it must be
// neither entered nor left.
TEST(PhysicsWorld, AnOverlapEndedByAnEarlierCallbackOfTheStepIsNeitherEnteredNorLeft) {
    struct Log : Component {
        std::vector<std::pair<Collider*, bool>> events;  // other, entered
        std::function<void(Collider*)> onFirstEnter;
        void OnTriggerEnter(Collider* other) override {
            events.push_back({other, true});
            // The callback is taken out before it is called, so it runs for the first enter alone,
            // even if the call leads to further notifications.
            if (auto f = std::exchange(onFirstEnter, nullptr)) f(other);
        }
        void OnTriggerExit(Collider* other) override { events.push_back({other, false}); }
    };
    TestWorld w;
    w.world.SetGravity({0, 0, 0});
    SceneObject* trigger = w.Box({0, 0, 0}, {3, 3, 3});
    trigger->GetComponent<BoxCollider>()->isTrigger = true;
    auto* log = trigger->AddComponent<Log>();
    SceneObject* a = w.Ball({-0.5f, 0, 0});
    SceneObject* b = w.Ball({0.5f, 0, 0});
    SceneObject* survivor = nullptr;
    log->onFirstEnter = [&](Collider* entered) {
        survivor = entered->gameObject();
        // Either ball may be announced first, so the test takes the one it is given as the
        // survivor and destroys the other.
        w.scene.Destroy(survivor == a ? b : a);
    };
    w.Run(0.1f);
    ASSERT_NE(survivor, nullptr);
    // An enter for the destroyed ball, or an exit without an enter, would be a second event. The
    // check also has to stop the test before events[0] is read from an empty list.
    ASSERT_EQ(log->events.size(), 1u);
    EXPECT_EQ(log->events[0].first->gameObject(), survivor);
    EXPECT_TRUE(log->events[0].second);
}
