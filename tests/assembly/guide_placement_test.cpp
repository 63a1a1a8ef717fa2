// Guide pieces ("Follow") in the mazes the game builds: a piece not yet
// reached waits behind the balls (the camera looks along +z of the maze), so
// it never hides the cloud; the middle piece of ring and boss mazes is a
// disc that, once solid, stays within the walls' depth.
#include <gtest/gtest.h>

#include "SceneRun.h"
#include "common/Pool.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/MeshRenderer.h"
#include "game/GameMgr.h"
#include "game/LevelMgr.h"
#include "maze/Ball.h"
#include "maze/FollowPart.h"
#include "maze/Maze.h"

namespace {

using scene_test::Box;
using scene_test::BoxIn;
using scene_test::kFrame;
using scene_test::SceneRun;

struct Family {
    const char* name;
    int level;
};

// Ring, boss, square, triangle and hexagon mazes of the catalogue.
const Family kFamilies[] = {
    {"ring", 13}, {"boss", 10}, {"square", 11}, {"triangle", 12}, {"hexagon", 25}};

// Walls and keepers bound the maze's depth to z in [-2.5, 2.5]; the backside
// plate's front face is at 2.65.
constexpr float kWallHalfDepth = 2.5f;
constexpr float kBacksideFront = 2.65f;

Box VisualBox(const FollowPart& part, const Maze& maze) {
    const auto* r = part.rendererPart->GetComponent<engine::MeshRenderer>();
    return BoxIn(*r->mesh, *part.rendererPart->transform(), *maze.transform());
}

std::vector<FollowPart*> PiecesOf(const Maze& maze) {
    std::vector<FollowPart*> out;
    for (Pool* pool :
         {maze.followPartsPool, maze.followTrianglePartsPool, maze.followHexaPartsPool})
        for (IPoolable* p : pool->used) out.push_back(static_cast<FollowPart*>(p));
    for (FollowPart* middle : {maze.circleMiddleFollowPart, maze.squareMiddleFollowPart})
        if (middle->gameObject()->activeSelf()) out.push_back(middle);
    return out;
}

class GuidePlacement : public ::testing::TestWithParam<Family> {};

TEST_P(GuidePlacement, UnreachedPiecesWaitBehindTheBalls) {
    SceneRun run(GetParam().level, "Follow");
    run.session.gameSystem()->StartLevel();
    run.Run(0.5f);
    Maze* maze = run.session.gameMgr()->mazes[0];
    ASSERT_FALSE(maze->ballsList.empty());
    float ballsBack = -1e30f;
    for (Ball* b : maze->ballsList) {
        const engine::Vec3 p = maze->transform()->InverseTransformPoint(b->transform()->position());
        ballsBack = std::max(ballsBack, p.z + 0.5f * b->transform()->localScale().x);
    }
    int hidden = 0;
    for (FollowPart* part : PiecesOf(*maze)) {
        if (part->targetAlpha() > 0) continue;
        ++hidden;
        EXPECT_GE(VisualBox(*part, *maze).min.z, ballsBack)
            << part->gameObject()->name << " hides balls from the camera";
    }
    EXPECT_GT(hidden, 0);
}

TEST_P(GuidePlacement, SolidPiecesStayWithinTheWallsDepth) {
    SceneRun run(GetParam().level, "Follow");
    run.session.gameSystem()->StartLevel();
    Maze* maze = run.session.gameMgr()->mazes[0];
    const auto pieces = PiecesOf(*maze);
    for (FollowPart* part : pieces) part->Enable();
    run.Run(0.6f);  // the visible parts slide into place
    for (FollowPart* part : pieces) {
        const Box b = VisualBox(*part, *maze);
        EXPECT_GE(b.min.z, -kWallHalfDepth - 0.01f) << part->gameObject()->name;
        EXPECT_LE(b.max.z, kBacksideFront) << part->gameObject()->name;
    }
}

INSTANTIATE_TEST_SUITE_P(Families, GuidePlacement, ::testing::ValuesIn(kFamilies),
                         [](const auto& info) { return std::string(info.param.name); });

// The middle piece of ring and boss mazes: a disc facing the camera, its
// collider the same disc.
TEST(MiddleGuide, RingAndBossMiddlesAreDiscsFacingTheCamera) {
    for (int level : {13, 10}) {
        SCOPED_TRACE(level);
        SceneRun run(level, "Follow");
        run.session.gameSystem()->StartLevel();
        run.Run(0.1f);
        Maze* maze = run.session.gameMgr()->mazes[0];
        FollowPart* middle = maze->circleMiddleFollowPart;
        ASSERT_TRUE(middle->gameObject()->activeSelf());
        middle->Enable();
        run.Run(0.6f);
        const Box b = VisualBox(*middle, *maze);
        const engine::Vec3 size = b.max - b.min;
        EXPECT_NEAR(size.x, size.y, 0.1f * size.x) << "not round as the camera sees it";
        EXPECT_GT(size.x, 2 * size.z) << "not flat toward the camera";
        const auto* collider = middle->colliderPart->GetComponent<engine::MeshCollider>();
        ASSERT_TRUE(collider && collider->mesh);
        const Box c =
            BoxIn(*collider->mesh, *middle->colliderPart->transform(), *maze->transform());
        EXPECT_NEAR(c.max.x - c.min.x, c.max.y - c.min.y, 0.1f * size.x);
        EXPECT_LE(c.max.z, kWallHalfDepth + 0.01f);
    }
}

// The balls are placed in the start piece again, as when a sub-level is
// restarted on its own: the piece's counters are cleared while the balls
// from before still overlap it. Those old overlaps end in the next step; if
// their exits counted, the count would fall to zero with the new balls
// inside, and the start block would turn solid round them (balls shut in the
// middle of level 1 for good).
TEST(MiddleGuide, StaysOpenWhileTheBallsPlacedAgainAreInIt) {
    for (int level : {1, 10, 11}) {
        SCOPED_TRACE(level);
        SceneRun run(level, "Follow");
        run.session.gameSystem()->StartLevel();
        Maze* maze = run.session.gameMgr()->mazes[0];
        FollowPart* middle = maze->circleMiddleFollowPart->gameObject()->activeSelf()
                                 ? maze->circleMiddleFollowPart
                                 : maze->squareMiddleFollowPart;
        ASSERT_TRUE(middle->gameObject()->activeSelf());
        run.Run(2 * kFrame);
        ASSERT_GT(middle->collisions, 0) << "the balls start inside the middle piece";
        run.session.gameMgr()->ballsPool->Init();
        maze->InitForLevel(level, 0);
        maze->GenerateBalls();
        run.Run(2 * kFrame);
        EXPECT_EQ(maze->followPartIndex(), 0) << "the start block turned solid round the balls";
        EXPECT_GT(middle->collisions, 0);
        EXPECT_LE(middle->collisions, static_cast<int>(maze->ballsList.size()));
    }
}

}  // namespace
