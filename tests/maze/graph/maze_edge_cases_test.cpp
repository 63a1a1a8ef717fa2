// Worked numbers that pin the generators' behaviour: record assignments,
// required lengths, centre wiring, the cap and the draws made.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>

#include "MazeModel.h"
#include "engine/platform/PublisherService.h"
#include "engine/platform/SeededRandom.h"
#include "maze/graph/MazeGraph.h"

namespace {

using engine::SeededRandom;
using engine::Vec2;

// The publisher string is shared by all tests, so it is reset after each one; otherwise the flags
// one test sets would reach the next.
class MazeEdgeCasesTest : public ::testing::Test {
protected:
    void TearDown() override { engine::PublisherService::ResetForTests(); }
};

// Equal states mean that both sequences stand at the same point, which is how the tests below
// detect extra or missing random draws.
bool SameState(SeededRandom::State a, SeededRandom::State b) {
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}

TEST_F(MazeEdgeCasesTest, AssignmentsSetOnlyTheirFieldsAndExchangeRowColumnPairs) {
    MazeBuildCommand c;
    c.AssignRSegment({1, 2}, {3, 4});
    EXPECT_EQ(c.type, 3);
    EXPECT_EQ(c.point1, Vec2(2, 1));
    EXPECT_EQ(c.point2, Vec2(4, 3));
    c.AssignSegment({1, 2}, {3, 4});
    EXPECT_EQ(c.point1, Vec2(1, 2));
    c.AssignFilledRect({1, 2}, {3, 4});
    EXPECT_EQ(c.type, 5);
    EXPECT_EQ(c.point2, Vec2(4, 3));
    c.AssignFollowRect({5, 6}, {7, 8});
    EXPECT_EQ(c.type, 13);
    EXPECT_EQ(c.point1, Vec2(6, 5));
    MazeBuildCommand r;
    // The second call turns the block into type 1 but must leave radius1, radius2 and angle as the
    // first one set them.
    r.AssignBlock(5, 8, 30).AssignLerp(11, 350, 10);
    EXPECT_EQ(r.type, 1);
    EXPECT_EQ(r.radius1, 5);
    EXPECT_EQ(r.radius2, 8);
    EXPECT_EQ(r.angle, 30);
    EXPECT_EQ(r.angle1, 350);
    EXPECT_EQ(r.angle2, 10);
    r.AssignFollowTriangle({1, 1}, 3, true).AssignCornerArc(7, -18, true, false);
    EXPECT_EQ(r.type, 8);
    EXPECT_TRUE(r.isLeft);
    EXPECT_FALSE(r.isUp);
    // The corner arc takes no size, so this 3 has to survive from the triangle call before it.
    EXPECT_EQ(r.size, 3);
}

// Required length T and acceptance index q: with one attempt allowed, the
// shortest corridor kept over many seeds holds exactly q + 1 vertices; with
// the full search (fixed rule) the shortest holds T + 1.
TEST_F(MazeEdgeCasesTest, RequiredLengthAndAcceptanceIndexPerShape) {
    engine::PublisherService::ResetForTests(std::string("Follow"));
    struct Row {
        const char* name;
        std::function<std::vector<MazeBuildCommand>(MazeGraph&)> gen;
        // In the fixed rows T is minDist - 5, as in 35 - 5 = 30. For hexa and triangle q is three
        // fifths of that, 30 * 3 / 5 = 18; for the square q equals T.
        int q, fixedT;  // fixedT < 0: decreasing rule
    };
    const Row rows[] = {
        {"ring 4x6 minDist 19",
         [](MazeGraph& g) { return g.GenerateBasic(4, 6, false, 19, false); }, 11, -1},
        {"square 9/3 minDist 14",
         [](MazeGraph& g) { return g.GenerateSquare(9, 3, false, 14, false); }, 9, 9},
        {"hexa minDist 20", [](MazeGraph& g) { return g.GenerateHexa(9, false, 20, false); }, 9,
         15},
        {"hexa minDist 35", [](MazeGraph& g) { return g.GenerateHexa(9, false, 35, false); }, 18,
         30},
        {"triangle 9 minDist 30",
         [](MazeGraph& g) { return g.GenerateTriangle(9, false, 30, false); }, 15, 25},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        int shortestOne = 1 << 30, shortestFull = 1 << 30, ringFirstAccepted = 1 << 30;
        testing::internal::CaptureStderr();
        for (int seed = 0; seed < 400; ++seed) {
            MazeGraph one;
            one.SetAttemptCap(1);
            SeededRandom::Seed(seed);
            const auto kept = r.gen(one);
            int guides = 0;
            for (const auto& c : kept) guides += c.type >= 12;
            // Guide commands have types from 12 up and leave out the two end vertices, hence the +
            // 2. A single attempt may keep no corridor at all; such a seed must be skipped, or the
            // minimum would drop to 2.
            if (guides > 0) shortestOne = std::min(shortestOne, guides + 2);
            MazeGraph full;
            // The same seed as for the single attempt, so both searches start from the same random
            // sequence.
            SeededRandom::Seed(seed);
            int fullGuides = 0;
            for (const auto& c : r.gen(full)) fullGuides += c.type >= 12;
            shortestFull = std::min(shortestFull, fullGuides + 2);
            // Under the decreasing rule later attempts may settle for less, so only a search that
            // ended on its first attempt can be held to the starting length.
            if (full.LastAttemptCount() == 1)
                ringFirstAccepted = std::min(ringFirstAccepted, fullGuides + 2);
        }
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(shortestOne, r.q + 1);
        if (r.fixedT >= 0) {
            EXPECT_EQ(shortestFull, r.fixedT + 1);
        } else {
            EXPECT_GE(ringFirstAccepted, 14)
                << "a first accepted path shorter than T ended the search";
        }
    }
}

TEST_F(MazeEdgeCasesTest, NoSearchBelowLengthOneAndBadOnlyAtZero) {
    // With T = minDist - 5 these give lengths 0 and -1. Neither starts a search, but only the
    // first prints the message.
    for (int minDist : {5, 4}) {
        MazeGraph g;
        SeededRandom::Seed(3);
        const auto before = SeededRandom::GetState();
        testing::internal::CaptureStderr();
        const auto list = g.GenerateSquare(9, 3, true, minDist, false);
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_EQ(log, minDist == 5 ? "BAD!\n" : "");
        EXPECT_TRUE(SameState(before, SeededRandom::GetState()))
            << "a search without attempts drew";
        EXPECT_EQ(g.LastAttemptCount(), 0);
    }
}

// Nine cells per ring pin the dead-end openings to (0, 0) and (0, 8), yet
// both wiring draws are still made.
TEST_F(MazeEdgeCasesTest, DeadEndWiringDrawsEvenWhenPinned) {
    SeededRandom::Seed(11);
    // The two wiring draws made by hand, to get the state that the generator should leave behind.
    SeededRandom::RangeInt(2, 4);
    SeededRandom::RangeInt(8, 10);
    const auto expected = SeededRandom::GetState();
    SeededRandom::Seed(11);
    MazeGraph g;
    // A minDist of 4 starts no search, so the wiring draws are the only ones this call can make.
    const auto list = g.GenerateBasic(4, 9, false, 4, true);
    EXPECT_TRUE(SameState(expected, SeededRandom::GetState()));
    int innerArcs = 0;
    for (const auto& c : list) innerArcs += c.type == 1 && c.radius == 5;
    EXPECT_EQ(innerArcs, 9) << "no corridor, so every inner arc stays";
    std::set<int> openings;
    for (int seed = 0; seed < 60; ++seed) {
        SeededRandom::Seed(seed);
        std::set<int> closed;
        // With nine cells the arc of cell k starts at 40k - 20 degrees, so the sum undoes that: 20
        // gives cell 1 and 300 gives cell 8. The remainder folds 340, which gives 9, back to cell
        // 0.
        for (const auto& c : g.GenerateBasic(4, 9, false, 28, true))
            if (c.type == 1 && c.radius == 5)
                closed.insert(static_cast<int>(std::lround((c.angle1 + 20) / 40)) % 9);
        // The corridor passes through the centre, so two of the nine inner arcs must be missing
        // for every seed.
        EXPECT_EQ(closed.size(), 7u);
        for (int k = 0; k < 9; ++k)
            if (!closed.count(k)) openings.insert(k);
    }
    EXPECT_EQ(openings, (std::set<int>{0, 8}));
}

// Emission flags draw nothing: the sequence after a generation is the same
// whatever "Filled", "Corners" and "Follow" say.
TEST_F(MazeEdgeCasesTest, EmissionFlagsDoNotChangeTheDraws) {
    SeededRandom::State states[2];
    const char* cohorts[2] = {"", "Filled Corners Follow"};
    for (int i = 0; i < 2; ++i) {
        engine::PublisherService::ResetForTests(std::string(cohorts[i]));
        SeededRandom::Seed(42);
        MazeGraph g;
        // One state is compared after three generations in a row: a stray draw in an earlier shape
        // would shift the sequence for the later ones too. Both values of the clean flag are
        // covered.
        g.GenerateBoss(9, 130, true, true);
        g.GenerateHexa(9, false, 35, true);
        g.GenerateTriangle(11, true, 40, true);
        states[i] = SeededRandom::GetState();
    }
    EXPECT_TRUE(SameState(states[0], states[1]));
}

TEST_F(MazeEdgeCasesTest, AtTheCapKeepsTheLongestAcceptedPathOrNone) {
    engine::PublisherService::ResetForTests(std::string("Follow"));
    MazeGraph g;
    g.SetAttemptCap(50);
    SeededRandom::Seed(1);
    testing::internal::CaptureStderr();
    // The required length of 195 is far beyond the 81 cells of this square, so all 50 attempts
    // fail and the search gives up at the cap.
    const auto none = g.GenerateSquare(9, 3, false, 200, false);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(g.LastAttemptCount(), 50);
    EXPECT_NE(log.find("after 50 attempts"), std::string::npos);
    // "Follow" is on, so the absence of guides shows that there is no corridor, not that guides
    // were switched off.
    for (const auto& c : none) EXPECT_NE(c.type, 13) << "no accepted path, yet a corridor";
    // T = 56 is beyond the 54 cells, so no path ever ends the search.
    g.SetAttemptCap(2000);
    SeededRandom::Seed(1);
    testing::internal::CaptureStderr();
    const auto kept = g.GenerateHexa(9, false, 61, false);
    testing::internal::GetCapturedStderr();
    int guides = 0;
    for (const auto& c : kept) guides += c.type == 15;
    EXPECT_EQ(g.LastAttemptCount(), 2000);
    // The acceptance index is 56 * 3 / 5 = 33 in integer arithmetic, so a kept path has at least
    // 34 vertices, of which 32 or more carry guides.
    EXPECT_GE(guides + 2, 56 * 3 / 5 + 1) << "the kept path must have passed the centre test";
}

TEST_F(MazeEdgeCasesTest, SizeAdjustments) {
    MazeGraph g;
    // Hexa sizes are raised to the next odd number and to at least 7, so 8 builds as 9 and 4 as 7.
    // Triangle sizes have the same minimum of 7.
    EXPECT_TRUE(mazetest::SameCommands(g.GenerateBaseOfHexa(8), g.GenerateBaseOfHexa(9)));
    EXPECT_TRUE(mazetest::SameCommands(g.GenerateBaseOfHexa(4), g.GenerateBaseOfHexa(7)));
    // The hexa centre has 3 + 2 + 2 cells, the triangle's has 1 + 3 + 5.
    EXPECT_EQ(g.GenerateBaseOfHexa(9).size(), 7u);
    EXPECT_EQ(g.GenerateBaseOfTriangle(9).size(), 9u);
    EXPECT_TRUE(mazetest::SameCommands(g.GenerateBaseOfTriangle(3), g.GenerateBaseOfTriangle(7)));
    // Sizes 10 and 11 share the centre row 7: the apex cell sits at (6, 6).
    for (int size : {10, 11}) {
        const auto base = g.GenerateBaseOfTriangle(size);
        // Cell (i, j) has x = a * (j - i). The apex (6, 6) therefore lies at 0 and the last cell
        // at 2a, which is 4 for size 10.
        const float a = 20.0f / size;
        EXPECT_NEAR(base.front().point1.x, 0.0f, 1e-4f);
        EXPECT_NEAR(base.back().point1.x, a * 2, 1e-4f) << "last centre cell is (8, 10)";
    }
}

}  // namespace
