// The game's own physics world: its whole scene fits the broadphase, and
// play runs in the maze's frame.
#include <gtest/gtest.h>

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/PublisherService.h"
#include "game/GameMgr.h"
#include "game/GameSystem.h"
#include "maze/Maze.h"
#include "session/GameSession.h"
#include "storage/PrefKeys.h"

using engine::PhysicsWorld;

// A level of 500 balls (a boss level with every bonus ball): every collider
// and body the scene holds, pooled or not, could be placed at once, and the
// sweep holds that many.
TEST(GameWorld, EveryColliderAndBodyOfTheBiggestLevelFitsTheBroadphase) {
    engine::Preferences::Open(":memory:");
    engine::PublisherService::ResetForTests();
    engine::Preferences::WriteInt(keys::Level, 20);
    engine::Preferences::WriteInt("BallsAdded", 360);
    {
        GameSession session;
        session.Start();
        session.Frame(1.0f / 60);
        session.gameSystem()->StartLevel();
        for (int i = 0; i < 120; ++i) session.Frame(1.0f / 60);
        int objects = 0;
        for (engine::Component* c : session.scene().components())
            objects += dynamic_cast<engine::Collider*>(c) || dynamic_cast<engine::RigidBody*>(c);
        EXPECT_LE(objects, PhysicsWorld::kMaxObjects);
        EXPECT_EQ(session.gameMgr()->CurrentMaze()->GetTotalBalls(), 500);
        const engine::RigidBody* frame = session.physics().frameBody();
        ASSERT_NE(frame, nullptr) << "the balls ride in the maze's frame";
        EXPECT_EQ(frame->gameObject(), session.gameMgr()->CurrentMaze()->gameObject());
    }
    engine::Preferences::Close();
}
