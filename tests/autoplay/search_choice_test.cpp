// How the search chooses among its candidates, on a small maze whose copies
// play a game that stands still (every candidate scores the same) or on
// balls placed by hand.
#include <gtest/gtest.h>

#include "autoplay/SearchSolver.h"
#include "maze/Ball.h"
#include "maze/MazeFixture.h"

namespace {

constexpr float kFrame = 1.0f / 60;

Ball* BallAt(MazeFixture& f, engine::Vec2 p) {
    Ball* ball = static_cast<Ball*>(f.maze->ballsPool->GetPart());
    ball->transform()->SetParent(f.maze->balls->transform(), true);
    ball->transform()->SetLocalPosition({p.x, p.y, 0});
    f.maze->ballsList.push_back(ball);
    return ball;
}

// A ring with a gap round a ring with none: the inner ring's inside is shut
// off from the exit.
void RingInRing(Maze& maze) {
    maze.GenerateCircle(5, 30, {1, 2}, 1);
    maze.GenerateCircle(2, 12, {}, 1);
}

SearchSolver StillGame() {
    return SearchSolver({[](float) { return true; }, [] { return false; }, [] { return 0; }}, 4);
}

}  // namespace

// Every copy of a still game foresees the same: the first candidate, the
// real-time solver's own, wins the tie, and a second decision that foresees
// no better than the first looks further ahead.
TEST(SearchSolver, ATieGoesToTheFirstCandidateAndAPlateauLooksFurther) {
    MazeFixture f;
    RingInRing(*f.maze);
    BallAt(f, {3.5f, 0});
    SearchSolver search = StillGame();
    search.Reset(*f.maze);
    search.NextDelta(*f.maze, kFrame);
    EXPECT_EQ(search.decisions(), 1);
    EXPECT_EQ(search.chosen(), 0u);
    EXPECT_FALSE(search.lookingFar()) << "nothing to compare the first decision with";
    for (int i = 0; i < 90 && search.decisions() < 2; ++i) search.NextDelta(*f.maze, kFrame);
    ASSERT_EQ(search.decisions(), 2);
    EXPECT_EQ(search.chosen(), 0u);
    EXPECT_TRUE(search.lookingFar()) << "a plateau: the look-ahead grows";
}

// A ball the map shuts off scores as the farthest from the way out, never
// nearer than a ball in the corridor.
TEST(SearchSolver, ABallShutOffScoresAsTheFarthest) {
    const auto score = [](engine::Vec2 p) {
        MazeFixture f;
        RingInRing(*f.maze);
        BallAt(f, p);
        SearchSolver search = StillGame();
        search.Reset(*f.maze);
        return search.Score(*f.maze);
    };
    const float shut = score({0, 0});
    const float far = score({0, -3.5f});     // across the corridor from the gap
    const float near = score({1.2f, 4.2f});  // by the gap
    EXPECT_GT(near, far);
    EXPECT_LE(shut, far);
}

TEST(SearchSolver, ASpinCandidateTurnsOnThroughItsPlan) {
    struct Case {
        float offset, spin;
        int frame;
        float goal;
    };
    const Case cases[] = {{0, 400, 89, 10 + 600}, {0, -150, 29, 10 - 75}, {45, 0, 89, 55}};
    for (const Case& c : cases)
        EXPECT_NEAR(SearchSolver::PlanGoal(10, c.offset, c.spin, c.frame, kFrame), c.goal, 1e-3);
}

// A copy whose ball goes through a wall fails its plan, however well it
// scores otherwise: here every copy that turns the maze at once "leaks", so
// the plan that holds the turn (the second candidate) wins.
TEST(SearchSolver, APlanWithALeakIsAFailedPlan) {
    MazeFixture f;
    RingInRing(*f.maze);
    BallAt(f, {3.5f, 0});
    int frame = 0, leaked = 0;
    SearchSolver search({[&](float delta) {
                             if (frame++ < 10 && delta != 0) leaked = 1;
                             return true;
                         },
                         [] { return false; }, [&] { return leaked; }},
                        4);
    search.Reset(*f.maze);
    search.NextDelta(*f.maze, kFrame);
    EXPECT_EQ(search.chosen(), 1u);
}
