// The backside plate ("Backsides") behind a hexagonal maze follows the
// maze's outline: as wide and as tall as the walls, give or take a rim.
#include <gtest/gtest.h>

#include "SceneRun.h"
#include "common/Pool.h"
#include "engine/render/MeshRenderer.h"
#include "game/GameMgr.h"
#include "maze/Maze.h"

namespace {

using scene_test::Box;
using scene_test::BoxIn;
using scene_test::SceneRun;

// Joins the boxes of all the meshes under the maze parts in use, measured in the maze's own
// coordinates, so that where the maze stands or how it is turned does not affect the comparison
// with the plate.
Box WallsOf(const Maze& maze) {
    Box walls;
    for (IPoolable* p : maze.mazeParts->used)
        for (auto* r : p->gameObject()->GetComponentsInChildren<engine::MeshRenderer>(false)) {
            const Box b = BoxIn(*r->mesh, *r->transform(), *maze.transform());
            walls.Add(b.min);
            walls.Add(b.max);
        }
    return walls;
}

TEST(Backside, HexagonPlateFollowsTheOutline) {
    for (int level : {25, 35, 45}) {
        SCOPED_TRACE(level);
        SceneRun run(level, "Backsides");
        Maze* maze = run.session.gameMgr()->mazes[0];
        engine::SceneObject* plate = maze->backsides.at(3);
        ASSERT_TRUE(plate->activeSelf());
        const Box walls = WallsOf(*maze);
        const auto* r = plate->GetComponent<engine::MeshRenderer>();
        const Box back = BoxIn(*r->mesh, *plate->transform(), *maze->transform());
        // Only x and y are compared, not depth. Each edge is checked by itself, so a plate of the
        // right size in the wrong place fails too: walls from -10 to 10 and a plate from -8 to 12
        // are equally wide, but each edge is off by 2, more than 1.5.
        for (int axis : {0, 1}) {
            EXPECT_NEAR(back.min[axis], walls.min[axis], 1.5f) << "axis " << axis;
            EXPECT_NEAR(back.max[axis], walls.max[axis], 1.5f) << "axis " << axis;
        }
    }
}

}  // namespace
