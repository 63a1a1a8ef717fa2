// The solver's map and the leak watch read the pieces the way the physics
// does: a filled cell by its collider's own outline, a guide piece as open
// while it is a trigger and as a wall once it has turned solid.
#include <gtest/gtest.h>

#include "autoplay/CorridorMap.h"
#include "autoplay/LeakWatch.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/MeshFactory.h"
#include "maze/BallPhysics.h"
#include "maze/MazeFixture.h"

using engine::Vec2;
using engine::Vec3;

namespace {

// One ring of radius 5 with a gap of 24 degrees centred on 18 degrees.
const Vec2 kGap(5 * std::sin(glm::radians(18.0f)), 5 * std::cos(glm::radians(18.0f)));

void Ring(Maze& maze) { maze.GenerateCircle(5, 30, {1, 2}, 1); }

// A piece standing in the gap, turned to lie along the ring.
void PlaceInGap(IPoolable* piece, Vec3 scale) {
    piece->transform()->SetLocalPosition({kGap.x, kGap.y, 0});
    piece->transform()->SetLocalScale(scale);
    piece->transform()->SetLocalEulerAngles({0, 0, -18});
}

FollowPart* GuideInGap(MazeFixture& f) {
    auto* guide = static_cast<FollowPart*>(f.maze->followPartsPool->GetPart());
    guide->gameObject()->AddComponent<engine::BoxCollider>();
    guide->colliderPart = guide->gameObject();
    guide->Init();
    PlaceInGap(guide, {3, 1, 5});
    return guide;
}

}  // namespace

// A filled cell whose outline is not the regular triangle round its origin
// (the game's cells have their origin at mid-height): the map takes the
// collider's corners, so the cell closes the gap it stands in.
TEST(CorridorMap, AFilledCellIsAWallOfItsColliderOutline) {
    MazeFixture f;
    Ring(*f.maze);
    IPoolable* cell = f.maze->trianglesPool->GetPart();
    auto* collider = cell->gameObject()->AddComponent<engine::MeshCollider>();
    collider->mesh = engine::meshes::Prism({{-1.6f, -0.6f}, {1.6f, -0.6f}, {0, 0.8f}}, 5);
    collider->convex = true;
    PlaceInGap(cell, {1, 1, 1});
    CorridorMap map;
    map.Build(*f.maze);
    EXPECT_TRUE(map.Wall(map.Cell(kGap)));
    EXPECT_FALSE(map.Open(map.Cell({0, 0}))) << "the only way out is filled";
}

TEST(CorridorMap, AGuidePieceIsOpenUntilItTurnsSolid) {
    MazeFixture f;
    Ring(*f.maze);
    FollowPart* guide = GuideInGap(f);
    CorridorMap map;
    map.Build(*f.maze);
    EXPECT_FALSE(map.Refresh(*f.maze)) << "nothing changed";
    EXPECT_TRUE(map.Open(map.Cell({0, 0})));
    EXPECT_FALSE(map.Wall(map.Cell(kGap)));
    guide->Enable();
    EXPECT_TRUE(map.Refresh(*f.maze));
    EXPECT_TRUE(map.Wall(map.Cell(kGap)));
    EXPECT_FALSE(map.Open(map.Cell({0, 0})));
}

// Balls seen a frame apart while the guide piece in the gap turns solid
// half way through: passing it as a trigger, resting while it turns, or
// moving on beyond it is no leak; crossing it once solid is one.
TEST(LeakWatch, CountsBallsThroughAGuidePieceOnlyOnceItIsSolid) {
    const auto line = [](Vec2 from, Vec2 to) {
        std::vector<Vec3> p;
        for (int i = 0; i <= 40; ++i) p.push_back(Vec3(from + (to - from) * (i / 40.0f), 0));
        return p;
    };
    const Vec2 inside = kGap * 0.5f, beyond = kGap * 1.6f;
    struct Case {
        const char* name;
        std::vector<Vec3> before, after;  // before and after the piece turns solid
        int leaks;
    };
    const Case cases[] = {
        {"out through it while a trigger", line(inside, beyond), line(beyond, beyond * 1.2f), 0},
        {"resting inside while it turns", line(inside, inside), line(inside, inside * 0.8f), 0},
        {"through it once solid", line(inside, inside), line(inside, beyond), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MazeFixture f;
        Ring(*f.maze);
        FollowPart* guide = GuideInGap(f);
        LeakWatch watch;
        watch.Reset(*f.maze);
        int ball = 0;
        const auto observe = [&](const std::vector<Vec3>& path) {
            for (const Vec3& p : path) {
                watch.Observe(*f.maze);
                watch.Observe(&ball, p);
            }
        };
        observe(c.before);
        guide->Enable();
        observe(c.after);
        EXPECT_EQ(watch.leaks(), c.leaks);
    }
}

// The middle guide pieces of the ring and of the square mazes are walls of
// the map once solid, as the pool's guide pieces are.
TEST(CorridorMap, BothMiddleGuidePiecesCloseTheWayOnceSolid) {
    for (bool square : {false, true}) {
        SCOPED_TRACE(square ? "square" : "ring");
        MazeFixture f;
        Ring(*f.maze);
        FollowPart* middle =
            square ? f.maze->squareMiddleFollowPart : f.maze->circleMiddleFollowPart;
        middle->gameObject()->AddComponent<engine::BoxCollider>();
        middle->colliderPart = middle->gameObject();
        middle->Init();
        PlaceInGap(middle, {3, 1, 5});
        CorridorMap map;
        map.Build(*f.maze);
        EXPECT_TRUE(map.Open(map.Cell({0, 0})));
        middle->Enable();
        EXPECT_TRUE(map.Refresh(*f.maze));
        EXPECT_TRUE(map.Wall(map.Cell(kGap)));
        EXPECT_FALSE(map.Open(map.Cell({0, 0})));
    }
}

// A cap as the builders make it: the game's capsule of radius 0.5 scaled by
// the wall's depth. The map grows it by its scale and a ball's radius.
TEST(CorridorMap, ACapIsAsWideAsItsScale) {
    for (float depth : {1.0f, 2.0f}) {
        SCOPED_TRACE(depth);
        MazeFixture f;
        Ring(*f.maze);
        IPoolable* cap = f.maze->cylindersParts->GetPart();
        cap->transform()->SetLocalEulerAngles({90, 0, 0});
        auto* c = cap->gameObject()->AddComponent<engine::CapsuleCollider>();
        c->radius = 0.5f;
        c->height = 2;
        c->direction = 1;
        cap->transform()->SetLocalPosition({0, 0, 0});
        cap->transform()->SetLocalScale({depth, 2.5f, depth});
        CorridorMap map;
        map.Build(*f.maze);
        // The wall reaches the cap's radius and a ball's beyond its centre.
        const float reach = 0.5f * depth + ball_physics::kRadius;
        EXPECT_TRUE(map.Wall(map.Cell({reach - 0.3f, 0})));
        EXPECT_FALSE(map.Wall(map.Cell({reach + 0.3f, 0})));
    }
}

// A ball shut in by a solid guide piece is let out when the piece turns back
// into a trigger: rolling out then is no leak.
TEST(LeakWatch, ABallShutInIsFreeOnceTheWayOpensAgain) {
    MazeFixture f;
    Ring(*f.maze);
    FollowPart* guide = GuideInGap(f);
    guide->Enable();
    LeakWatch watch;
    watch.Reset(*f.maze);
    int ball = 0;
    const Vec2 inside = kGap * 0.5f, beyond = kGap * 1.6f;
    for (int i = 0; i <= 20; ++i) {
        watch.Observe(*f.maze);
        watch.Observe(&ball, Vec3(inside * (1 - i / 40.0f), 0));
    }
    guide->ReInit();
    for (int i = 0; i <= 40; ++i) {
        watch.Observe(*f.maze);
        watch.Observe(&ball, Vec3(inside + (beyond - inside) * (i / 40.0f), 0));
    }
    EXPECT_EQ(watch.leaks(), 0);
}
