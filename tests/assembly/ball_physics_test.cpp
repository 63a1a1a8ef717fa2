// The pace of the game's balls, in the scene the game builds: its ball
// template and its world's gravity.
#include <gtest/gtest.h>

#include "engine/physics/RigidBody.h"
#include "engine/platform/Preferences.h"
#include "game/GameMgr.h"
#include "game/GameSystem.h"
#include "maze/Ball.h"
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
