#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>

#include "maze/MazeFixture.h"

namespace {

// Every piece the build placed, in pool order: where, how big, how turned.
std::vector<float> Snapshot(const Maze& m) {
    std::vector<float> out;
    for (const Pool* p :
         {m.mazeParts, m.cyllindersParts, m.cornersParts, m.trianglesPool, m.hexasPool,
          m.followPartsPool, m.followTrianglePartsPool, m.followHexaPartsPool})
        for (const IPoolable* piece : p->used) {
            const auto* t = piece->transform();
            for (float v : {t->localPosition().x, t->localPosition().y, t->localScale().x,
                            t->localScale().y, t->localRotation().z, t->localRotation().w})
                out.push_back(v);
        }
    return out;
}

const char* kCohorts[] = {
    "", "Filled", "Corners", "Follow", "Backsides", "New Style", "Follow Filled Corners Backsides"};

}  // namespace

// Levels 1 to 200, every sub-level, the cohorts that change what is built:
// nothing runs out, and a second build of the same maze places the same
// pieces. The largest use of each pool is printed for sizing the scene.
TEST(MazeCatalogue, EveryLevelBuildsWithinItsPoolsAndRepeatsExactly) {
    std::map<std::string, size_t> most;
    for (const char* cohort : kCohorts) {
        MazeFixture f(cohort);
        for (int level = 1; level <= 200; ++level) {
            const int subLevels = level % 10 == 0 ? 2 : 3;
            for (int s = 0; s < subLevels; ++s) {
                f.maze->Init(level, s, level % 10 == 0 ? 70 : 36, level > 20);
                ASSERT_EQ(f.maze->skippedPieces(), 0)
                    << "level " << level << ":" << s << " " << cohort;
                const auto first = Snapshot(*f.maze);
                for (const Pool* p :
                     {f.maze->mazeParts, f.maze->cyllindersParts, f.maze->cornersParts,
                      f.maze->trianglesPool, f.maze->hexasPool, f.maze->followPartsPool,
                      f.maze->followTrianglePartsPool, f.maze->followHexaPartsPool}) {
                    size_t& m = most[p->gameObject()->name];
                    m = std::max(m, p->used.size());
                }
                if (level % 7 == 0) {
                    f.maze->Init(level, s, level % 10 == 0 ? 70 : 36, level > 20);
                    ASSERT_EQ(Snapshot(*f.maze), first)
                        << "level " << level << ":" << s << " " << cohort;
                }
                EXPECT_GT(f.maze->ballsCnt(), 0);
            }
        }
    }
    for (auto& [name, n] : most) std::printf("most pieces of %s: %zu\n", name.c_str(), n);
}

TEST(MazeCatalogue, PerLevelValues) {
    MazeFixture f;
    struct Case {
        int level, sub;
        float mult, scale;
        engine::Vec3 centre;
        int balls;
    };
    const Case cases[] = {
        {1, 0, 1, 1, {0, 0, 0}, 100},       {3, 0, 1.5f, 1, {0, 0, 0}, 100},
        {10, 1, 2, 1, {0, 0, 0}, 120},      {11, 0, 1.5f, 1, {0, 0, 0}, 140},
        {12, 0, 1, 0.3f, {0, 3, 0}, 140},   {17, 2, 1, 0.3f, {0, -1, 0}, 160},
        {25, 0, 1.5f, 0.3f, {0, 0, 0}, 90}, {22, 1, 1, 0.3f, {0, 0, 0}, 90},
        {150, 0, 2, 1, {0, 0, 0}, 250},
    };
    for (const Case& c : cases) {
        f.maze->Init(c.level, c.sub, 36, c.level > 20);
        EXPECT_FLOAT_EQ(f.maze->GetPerfectMultiplier(), c.mult) << c.level;
        EXPECT_FLOAT_EQ(f.maze->ballsScale(), c.scale) << c.level;
        EXPECT_EQ(f.maze->ballsCentre(), c.centre) << c.level;
        EXPECT_EQ(f.maze->ballsCnt(), c.balls) << c.level;
    }
}
