// The pace of the game's balls, in the scene the game builds: its ball
// template and its world's gravity.
#include <gtest/gtest.h>

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SpringJoint.h"
#include "engine/platform/Preferences.h"
#include "game/GameMgr.h"
#include "game/GameSystem.h"
#include "maze/Ball.h"
#include "maze/BallPhysics.h"
#include "maze/Maze.h"
#include "session/GameSession.h"

namespace {

constexpr float kFrame = 1.0f / 60;

// Seconds a lone ball dropped at rest from the centre of a level's first
// maze takes to land on the wall below it (its speed stops growing).
float FallTime(int level) {
    engine::Preferences::Open(":memory:");
    engine::Preferences::WriteInt("Level", level);
    GameSession session;
    session.Start();
    session.Frame(kFrame);
    session.gameSystem()->StartLevel();
    GameMgr* game = session.gameMgr();
    Maze* maze = game->mazes.at(0);
    for (Maze* m : game->mazes) m->gameObject()->SetActive(m == maze);
    game->ballsPool->Init();
    maze->InitForLevel(level, 0);
    maze->GenerateBalls();
    maze->SetTargetXRotation(0, true);
    game->Pause();
    Ball* lone = maze->ballsList.at(0);
    for (Ball* b : maze->ballsList)
        if (b != lone) b->gameObject()->SetActive(false);
    lone->transform()->SetPosition(maze->transform()->position());
    auto* body = lone->gameObject()->GetComponent<engine::RigidBody>();
    body->SetVelocity(engine::Vec3(0));
    float fastest = 0;
    for (float t = 0; t < 5; t += kFrame) {
        session.Frame(kFrame);
        const float speed = -body->velocity().y;
        if (speed < fastest * 0.7f) {
            engine::Preferences::Close();
            return t;
        }
        fastest = std::max(fastest, speed);
    }
    engine::Preferences::Close();
    return -1;
}

}  // namespace

// Marbles of the size the camera shows them drop across a hand-held maze in
// well under a second; slower reads as slow motion.
TEST(BallPhysics, ALoneBallFallsFromTheCentreOfTheFirstMazeToItsRingAtAMarblesPace) {
    const float t = FallTime(1);
    std::printf("fall from the centre of level 1's maze: %.2f s\n", t);
    EXPECT_GE(t, 0.6f);
    EXPECT_LE(t, 0.8f);
}

// The chain between two balls of the game's template, stretched and let go
// where nothing else touches them: its damping keeps the snap-back a gentle
// pull (undamped, the pair springs together at over 2.5 units a second) and
// the swing dies down.
TEST(BallPhysics, AStretchedChainLinkPullsBackGentlyAndSettles) {
    engine::Preferences::Open(":memory:");
    GameSession session;
    session.Start();
    session.Frame(kFrame);
    Maze* maze = session.gameMgr()->mazes.at(0);
    engine::PhysicsWorld::Of(session.scene())->SetGravity(engine::Vec3(0));
    Ball* a = maze->ballsList.at(0);
    Ball* b = maze->ballsList.at(1);
    for (Ball* other : maze->ballsList)
        if (other != a && other != b) other->gameObject()->SetActive(false);
    b->gameObject()->GetComponent<engine::SpringJoint>()->connectedBody =
        a->gameObject()->GetComponent<engine::RigidBody>();
    a->transform()->SetPosition({300, 300, 0});
    b->transform()->SetPosition({300 + ball_physics::kChainSlack + 4, 300, 0});
    auto* bodyA = a->gameObject()->GetComponent<engine::RigidBody>();
    auto* bodyB = b->gameObject()->GetComponent<engine::RigidBody>();
    auto relativeSpeed = [&] { return glm::length(bodyB->velocity() - bodyA->velocity()); };
    float early = 0, late = 0;
    for (float t = 0; t < 12; t += kFrame) {
        session.Frame(kFrame);
        if (t < 3) early = std::max(early, relativeSpeed());
        if (t > 9) late = std::max(late, relativeSpeed());
    }
    std::printf("chain link: fastest stretch speed %.3f, in the last 3 s %.3f\n", early, late);
    EXPECT_GT(early, 0.2f);
    EXPECT_LT(early, 1.2f);
    EXPECT_LT(late, early * 0.5f);
    engine::Preferences::Close();
}
