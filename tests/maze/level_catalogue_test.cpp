// The level-to-maze choice, and the attempt cap checked against every maze
// that levels 1 to 200 generate, in every sub-level and cohort variant.
#include <gtest/gtest.h>

#include <cstdio>

#include "engine/platform/PublisherService.h"
#include "maze/LevelCatalogue.h"
#include "maze/LevelShape.h"

namespace {

class LevelCatalogueTest : public ::testing::Test {
protected:
    void TearDown() override { engine::PublisherService::ResetForTests(); }
};

TEST_F(LevelCatalogueTest, FamiliesAndParametersFollowTheLevelNumber) {
    // A size of 0 means that the size is not compared for that row. The family and minDist are
    // compared in every row.
    struct Row {
        int level, sub;
        MazeFamily family;
        int size, minDist;
    };
    const Row rows[] = {
        {1, 0, MazeFamily::HandMade, 0, 0},    {3, 1, MazeFamily::Square, 9, 14},
        {6, 1, MazeFamily::HandMade, 0, 0},    {8, 1, MazeFamily::Ring, 0, 16},
        {9, 0, MazeFamily::HandMade, 0, 0},    {10, 0, MazeFamily::Boss, 0, 100},
        {11, 2, MazeFamily::Square, 9, 20},    {12, 1, MazeFamily::Triangle, 9, 30},
        {13, 0, MazeFamily::Ring, 0, 19},      {16, 0, MazeFamily::Square, 10, 25},
        {17, 2, MazeFamily::Triangle, 10, 30}, {20, 1, MazeFamily::Boss, 0, 130},
        {22, 0, MazeFamily::Triangle, 11, 40}, {25, 0, MazeFamily::Hexa, 9, 20},
        {26, 1, MazeFamily::Square, 11, 30},   {35, 2, MazeFamily::Hexa, 9, 30},
        {45, 0, MazeFamily::Hexa, 9, 35},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE("level " + std::to_string(r.level) + ":" + std::to_string(r.sub));
        const LevelParams p = ChooseLevelParams(r.level, r.sub);
        EXPECT_EQ(p.family, r.family);
        if (r.size) {
            EXPECT_EQ(p.size, r.size);
        }
        EXPECT_EQ(p.minDist, r.minDist);
    }
    EXPECT_EQ(ChooseLevelParams(8, 1).angles, 7);
    EXPECT_EQ(ChooseLevelParams(8, 1).seed, 25);
    // The expected seeds follow 3 * level + sub, with 1000 added in some cases: level 11 gives 34
    // for sub-level 1 but 1035 for sub-level 2. The seed 25 above is 3 * 8 + 1.
    EXPECT_EQ(LevelSeed(21, 0), 1063);
    EXPECT_EQ(LevelSeed(11, 1), 34);
    EXPECT_EQ(LevelSeed(11, 2), 1035);
    EXPECT_EQ(LevelSeed(12, 1), 1037);
    // Both levels are of the Boss family, yet the answer depends on the level and on the
    // sub-level.
    EXPECT_FALSE(ChooseLevelParams(10, 1).isDeadEndPresent);
    EXPECT_TRUE(ChooseLevelParams(20, 1).isDeadEndPresent);
    EXPECT_FALSE(ChooseLevelParams(20, 0).isDeadEndPresent);
}

TEST_F(LevelCatalogueTest, FilledOpensTheLateHandMadeLevelsAndNeverCleans) {
    // The cohort has to be set before the choices are made. Level 6, sub-level 1 is hand made in
    // the test above and becomes a ring here, while sub-level 0 stays hand made.
    engine::PublisherService::ResetForTests(std::string("Filled"));
    EXPECT_EQ(ChooseLevelParams(6, 0).family, MazeFamily::HandMade);
    EXPECT_EQ(ChooseLevelParams(6, 1).family, MazeFamily::Ring);
    EXPECT_EQ(ChooseLevelParams(7, 0).family, MazeFamily::Ring);
    for (int level : {8, 13, 18, 23, 26, 35})
        for (int sub = 0; sub < 3; ++sub)
            EXPECT_FALSE(ChooseLevelParams(level, sub).shouldCleanRedundant);
}

TEST_F(LevelCatalogueTest, DeadEndRingsHaveAtLeastNineAngles) {
    int deadEnds = 0;
    // Steps through the levels ending in 3 or 8, from 23 to 198, and expects a ring for each
    // sub-level.
    for (int level = 23; level <= 200; level += 5)
        for (int sub = 0; sub < 3; ++sub) {
            const LevelParams p = ChooseLevelParams(level, sub);
            ASSERT_EQ(p.family, MazeFamily::Ring);
            EXPECT_GE(p.layers, 4);
            if (p.isDeadEndPresent) {
                ++deadEnds;
                EXPECT_GE(p.angles, 9);
            }
            // The product is taken before the integer division: 4 layers of 9 angles give 144 / 5
            // = 28.
            EXPECT_EQ(p.minDist, p.layers * p.angles * 4 / 5);
        }
    // The angle check runs only for rings with dead ends, so at least one must turn up for it to
    // mean anything.
    EXPECT_GT(deadEnds, 0);
}

// Levels 1 to 200, every sub-level, every cohort that changes the search:
// no generation comes near the attempt cap.
TEST_F(LevelCatalogueTest, CatalogueNeverReachesTheAttemptCap) {
    int most = 0;
    std::string where;
    for (const char* cohort : {"", "Filled", "No Deadend", "Filled No Deadend"}) {
        engine::PublisherService::ResetForTests(std::string(cohort));
        for (int level = 1; level <= 200; ++level)
            for (int sub = 0; sub < LevelShape::Of(level).subLevelsCnt; ++sub) {
                MazeGraph graph;
                const LevelParams p = ChooseLevelParams(level, sub);
                GenerateLevelCommands(graph, p);
                // The strict comparison keeps the first maze that reached the highest count, so
                // where names the earliest of equals.
                if (graph.LastAttemptCount() > most) {
                    most = graph.LastAttemptCount();
                    where = std::to_string(level) + ":" + std::to_string(sub) + " '" + cohort + "'";
                }
            }
    }
    std::printf("most attempts over the catalogue: %d at %s (cap %d)\n", most, where.c_str(),
                MazeGraph::kDefaultAttemptCap);
    // Demands a tenfold margin and not just staying under the cap: if the cap were 1000, 99
    // attempts would pass and 100 would fail.
    EXPECT_LT(most * 10, MazeGraph::kDefaultAttemptCap);
}

}  // namespace
