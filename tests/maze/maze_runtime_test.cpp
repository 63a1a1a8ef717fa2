/*
 * Runs a maze inside a scene and checks it from the outside: tests set a turn target or move balls
 * by hand, advance the scene by frames, then read the maze and the reports its listener received.
 * Moving a ball changes nothing by itself; the count, the score and the ball list follow in the
 * next frame. The same frames ease the rotation and advance the guide blocks, so each expectation
 * depends on how much scene time has passed.
 */
#include <gtest/gtest.h>

#include "engine/platform/Preferences.h"
#include "maze/MazeFixture.h"

using engine::Preferences;
using engine::Vec3;

namespace {

// Builds nothing: a maze in play with n balls at the grid's places.
void StartWithBalls(MazeFixture& f, int level, bool perf) {
    f.maze->Init(level, 0, 36, perf);
    f.maze->GenerateBalls();
}

// y = -30 lies below the exit line at -25, so the next step of the maze counts the ball as out.
// Until then it stays in ballsList, which lets callers drop several by index.
void Drop(Ball* b) { b->transform()->SetPosition({0, -30, 0}); }

}  // namespace

TEST(MazeRuntime, TurnTargetStaysWithinOneRevolutionAndEasesAt500PerSecond) {
    MazeFixture f;
    f.maze->HandleDelta(5);  // 450 degrees asked
    EXPECT_FLOAT_EQ(f.maze->targetRotation(), 360);
    // The target is limited after each call and the next delta starts from the limited value: 360
    // - 900 stops at -360, and 4.5 x 90 = 405 more gives 45.
    f.maze->HandleDelta(-10);
    EXPECT_FLOAT_EQ(f.maze->targetRotation(), -360);
    f.maze->HandleDelta(4.5f);
    EXPECT_FLOAT_EQ(f.maze->targetRotation(), 45);
    f.scene.Frame(0.02f);
    EXPECT_FLOAT_EQ(f.maze->currentRotation(), 10);
    // The rotation goes 20, 30, 40 and then 45 in the fourth frame; the fifth shows that it rests
    // there without overshooting.
    for (int i = 0; i < 5; ++i) f.scene.Frame(0.02f);
    EXPECT_FLOAT_EQ(f.maze->currentRotation(), 45) << "takes the target exactly when close";
    EXPECT_NEAR(f.maze->transform()->localEulerAngles().z, 45, 1e-3);

    // With true the tilt jumps to its target; with false it eases, here by 180 x 0.02 = 3.6
    // degrees in one frame.
    f.maze->SetTargetXRotation(90, true);
    EXPECT_FLOAT_EQ(f.maze->currentXRotation(), 90);
    f.maze->SetTargetXRotation(-90, false);
    f.scene.Frame(0.02f);
    EXPECT_FLOAT_EQ(f.maze->currentXRotation(), 86.4f);
}

TEST(MazeRuntime, BallCountsGridAndColours) {
    MazeFixture f;
    // The count starts at 100 and gains 20 every five levels: level 21 has 100 + 4 x 20 = 180,
    // level 101 has 100 + 20 x 20 = 500. Outside the income cohort ballBonus is added on top, so
    // level 6 gives 120 + 30.
    EXPECT_EQ(f.maze->GetBallsCnt(1), 100);
    EXPECT_EQ(f.maze->GetBallsCnt(5), 100);
    EXPECT_EQ(f.maze->GetBallsCnt(6), 120);
    EXPECT_EQ(f.maze->GetBallsCnt(21), 180);
    EXPECT_EQ(f.maze->GetBallsCnt(101), 500);
    f.maze->ballBonus = 30;
    EXPECT_EQ(f.maze->GetBallsCnt(6), 150);
    f.maze->ballBonus = 0;

    auto hue = [](int id) {
        const engine::Rgba c = Maze::GetBallColorById(id);
        const engine::Rgba want[] = {engine::HSVToRGB(60 / 360.0f, 1, 1),
                                     engine::HSVToRGB(120 / 360.0f, 1, 1)};
        // -1 stands for a hue other than these two, so a wrong colour fails the comparison instead
        // of passing unnoticed.
        return c == want[0] ? 60 : c == want[1] ? 120 : -1;
    };
    EXPECT_EQ(hue(99), 60);
    EXPECT_EQ(hue(100), 120);
    EXPECT_EQ(hue(260), 120);
    EXPECT_EQ(Maze::GetBallColorById(140), engine::HSVToRGB(0, 1, 1));

    StartWithBalls(f, 1, false);
    ASSERT_EQ(f.maze->ballsList.size(), 100u);
    EXPECT_EQ(f.maze->GetTotalBalls(), 100);
    EXPECT_TRUE(f.maze->IsActive());
    EXPECT_TRUE(f.maze->frontKeeper->activeSelf());
    // Places run along y first in columns of 17: ball 99 = 5 x 17 + 14 sits in column 5, hence the
    // x of 5 - 8 steps from the middle.
    const auto* first = f.maze->ballsList[0]->transform();
    const auto* last = f.maze->ballsList[99]->transform();
    EXPECT_NEAR(first->localPosition().x, -8 * 4.0f / 17, 1e-4);
    EXPECT_NEAR(first->localPosition().y, -8 * 4.0f / 17, 1e-4);
    EXPECT_NEAR(last->localPosition().x, (5 - 8) * 4.0f / 17, 1e-4);
    EXPECT_NEAR(first->localScale().x, 11.0f / 17, 1e-5);
    for (Ball* b : f.maze->ballsList) {
        EXPECT_GE(b->transform()->localPosition().z, -1);
        EXPECT_LE(b->transform()->localPosition().z, 1);
    }
}

TEST(MazeRuntime, BallsBelowTheExitScoreAndTwoLeftCompleteTheSubLevel) {
    MazeFixture f;
    StartWithBalls(f, 7, false);  // 120 balls, 7 x 120 / 120 = 7 each
    ASSERT_EQ(f.maze->ballsList.size(), 120u);
    // Exactly at the exit line counts as out.
    Ball* first = f.maze->ballsList[0];
    first->transform()->SetPosition({0, -25, 0});
    f.scene.Frame(0.02f);
    EXPECT_EQ(f.maze->GetCompleteBalls(), 1);
    EXPECT_EQ(f.heard.score, 7);
    EXPECT_GE(f.maze->GetFirstBallTime(), 0);
    EXPECT_EQ(first->transform()->parent(), f.maze->ballsPool->transform());
    EXPECT_EQ(f.maze->ballsList.size(), 119u);

    // The list does not shrink while the loop runs, so this drops 116 of the 119 balls left and
    // keeps the last three.
    for (size_t i = 0; i + 3 < f.maze->ballsList.size(); ++i) Drop(f.maze->ballsList[i]);
    f.scene.Frame(0.02f);
    EXPECT_EQ(f.maze->ballsList.size(), 3u);
    EXPECT_TRUE(f.maze->IsActive()) << "three left: not yet";
    Drop(f.maze->ballsList[0]);
    f.scene.Frame(0.02f);
    EXPECT_FALSE(f.maze->IsActive());
    EXPECT_EQ(f.maze->GetCompleteBalls(), 120);
    // 118 balls went out one by one; the two left are paid in the final report, which makes 118 +
    // 1 = 119 reports.
    EXPECT_EQ(f.heard.score, 118 * 7 + 2 * 7);
    ASSERT_EQ(f.heard.reports.size(), 119u);
    EXPECT_EQ(f.heard.reports[117], (MazeReports::Report{false, 7, 7}));
    EXPECT_EQ(f.heard.reports.back(), (MazeReports::Report{true, 14, 7}))
        << "the two left are credited with the end";
    EXPECT_EQ(f.maze->ballsList.size(), 2u) << "the last two stay in the list";
}

TEST(MazeRuntime, ReducedModeHalvesBallsAndDoublesTheirWorth) {
    MazeFixture f;
    StartWithBalls(f, 21, true);  // 180 -> 90 balls, (21 x 180 / 90) x 2 = 84 each
    ASSERT_EQ(f.maze->ballsList.size(), 90u);
    EXPECT_FLOAT_EQ(f.maze->frontKeeper->transform()->localPosition().z, -1.5f);
    Drop(f.maze->ballsList[0]);
    f.scene.Frame(0.02f);
    EXPECT_EQ(f.heard.score, 84);
}

// A component stepped after the maze in the same fixed step: the maze's
// reports must not have reached the listener yet.
struct StepWatcher : engine::Component {
    const MazeReports* heard = nullptr;
    size_t heardDuringStep = 0;
    // Reads the listener during the fixed step itself; a report delivered straight from the maze's
    // own step would already be counted here.
    void FixedUpdate() override { heardDuringStep = heard->reports.size(); }
};

TEST(MazeRuntime, ReportsReachTheListenerAfterTheStepInOrder) {
    MazeFixture f;
    auto* watcher = f.scene.CreateObject("Watcher")->AddComponent<StepWatcher>();
    watcher->heard = &f.heard;
    StartWithBalls(f, 1, false);
    for (size_t i = 0; i < 3; ++i) Drop(f.maze->ballsList[i]);
    // A frame as long as the fixed step, so the watcher's value comes from the step that found the
    // three balls.
    f.scene.Frame(f.scene.fixedDeltaTime);
    EXPECT_EQ(watcher->heardDuringStep, 0u);
    ASSERT_EQ(f.heard.reports.size(), 3u);
    for (const auto& r : f.heard.reports) EXPECT_EQ(r, (MazeReports::Report{false, 1, 1}));
}

// In this cohort the count is 100 + ballBonus at any level tested: level 26 stays at 140, where
// the steps alone would give 100 + 5 x 20 = 200.
TEST(MazeRuntime, TheIdleIncomeBonusReplacesTheLevelSteps) {
    MazeFixture f("Incremental");
    f.maze->ballBonus = 40;
    EXPECT_EQ(f.maze->GetBallsCnt(1), 140);
    EXPECT_EQ(f.maze->GetBallsCnt(26), 140);
}

TEST(MazeRuntime, CompleteCreditsTheRestWithoutCountingThem) {
    MazeFixture f;
    StartWithBalls(f, 3, false);
    f.maze->Complete();
    EXPECT_FALSE(f.maze->IsActive());
    // 100 balls at level 3 pay 300 in a single final report; the first-ball time stays at -1
    // because no ball really left.
    EXPECT_EQ(f.heard.score, 300);
    EXPECT_EQ(f.heard.reports, (std::vector<MazeReports::Report>{{true, 300, 300}}));
    EXPECT_EQ(f.maze->GetCompleteBalls(), 0);
    EXPECT_FLOAT_EQ(f.maze->GetFirstBallTime(), -1);
}

// Three blocks of one guide piece each; the rule: a block turns solid once a
// ball has entered it and none is inside, and only after all before it.
TEST(MazeRuntime, GuideBlocksUnlockInOrderAndAnUnvisitedBlockStopsForGood) {
    MazeFixture f("Follow");
    StartWithBalls(f, 1, false);  // level 1 sub-level 0: start block only
    f.maze->GenerateFollowArc(5, 11, 0, 20);
    f.maze->GenerateFollowArc(5, 11, 20, 40);
    f.maze->GenerateFollowArc(5, 11, 40, 60);
    const auto& blocks = f.maze->followPartBlocks();
    ASSERT_EQ(blocks.size(), 4u);
    auto visit = [](const std::vector<FollowPart*>& block, bool stay) {
        // Adding and removing a collision stands for a ball passing through; with stay the ball is
        // left inside and holds the block back.
        block[0]->AddCollision();
        if (!stay) block[0]->RemoveCollision();
    };
    visit(blocks[0], false);
    visit(blocks[1], true);  // a ball still inside
    visit(blocks[3], false);
    f.scene.Frame(0.02f);
    EXPECT_EQ(f.maze->followPartIndex(), 1);
    EXPECT_FLOAT_EQ(blocks[0][0]->targetAlpha(), 0.9f);
    blocks[1][0]->RemoveCollision();
    f.scene.Frame(0.02f);
    EXPECT_EQ(f.maze->followPartIndex(), 2) << "block 2 was never entered";
    // Further frames show that the index is blocked, not just slow. Block 3 was visited but stays
    // hidden behind block 2.
    for (int i = 0; i < 5; ++i) f.scene.Frame(0.02f);
    EXPECT_EQ(f.maze->followPartIndex(), 2);
    EXPECT_FLOAT_EQ(blocks[3][0]->targetAlpha(), 0);
}

TEST(MazeRuntime, GuidePieceFadesInOverThreeTenthsOfASecond) {
    MazeFixture f("Follow");
    f.maze->GenerateFollowArc(5, 11, 0, 20);
    FollowPart* p = f.maze->followPartBlocks()[0][0];
    p->Enable();
    f.scene.Frame(0.1f);
    EXPECT_NEAR(p->alpha(), 0.3f, 1e-5);
    // The alpha rises by 3 per second: 0.35 s in all would reach 1.05, but it stops at 0.9.
    f.scene.Frame(0.25f);
    EXPECT_FLOAT_EQ(p->alpha(), 0.9f);
}
