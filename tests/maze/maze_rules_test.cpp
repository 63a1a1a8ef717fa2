// The rules of a maze in play on their own, without a scene: what each step's
// count raises, and the turn's limits.
#include <gtest/gtest.h>

#include <vector>

#include "maze/MazeListener.h"
#include "maze/MazeRules.h"
#include "maze/TurnRules.h"

namespace {

// Keeps what the rules raise, in order of arrival, for comparison afterwards. The rules are given
// its address, so it has to stay alive through the CountStep and Complete calls.
struct Heard : MazeListener {
    std::vector<std::int64_t> out;
    std::vector<std::pair<std::int64_t, int>> done;
    void OnBallOut(std::int64_t amount, int shown) override {
        out.push_back(amount);
        EXPECT_GT(shown, 0);
    }
    void OnSubLevelDone(std::int64_t amount, int shown) override {
        done.push_back({amount, shown});
    }
};

}  // namespace

// Each ball pays level x levelBalls / ballsCnt in whole numbers, doubled in reduced mode: 7 x 600
// / 500 = 8.4 pays 8, and 9 x 120 / 60 x 2 pays 36. With no balls built the amount is 0 instead of
// a division by zero.
TEST(MazeRules, EachStepRaisesItsBallsOutAndTheEndOnce) {
    struct Case {
        const char* what;
        int level;
        bool reduced;
        int levelBalls, ballsCnt;
        std::int64_t perBall;
    } cases[] = {
        {"truncated share", 7, false, 600, 500, 8},
        {"reduced mode doubles", 9, true, 120, 60, 36},
        {"no balls built", 3, false, 100, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Heard heard;
        MazeRules rules;
        rules.listener = &heard;
        rules.Reset(c.level, c.reduced);
        rules.Start(10);
        rules.CountStep(0, 10, 1.0, c.levelBalls, c.ballsCnt);
        // A step in which no ball left keeps the time at -1; the step at 2.5 s is the first to set
        // it.
        EXPECT_EQ(rules.GetFirstBallTime(), -1);
        rules.CountStep(5, 5, 2.5, c.levelBalls, c.ballsCnt);
        rules.CountStep(2, 3, 3.0, c.levelBalls, c.ballsCnt);
        EXPECT_TRUE(rules.IsActive()) << "three left: still in play";
        EXPECT_TRUE(heard.done.empty());
        rules.CountStep(1, 2, 3.5, c.levelBalls, c.ballsCnt);
        EXPECT_FALSE(rules.IsActive());
        EXPECT_EQ(heard.out, std::vector<std::int64_t>(8, c.perBall));
        ASSERT_EQ(heard.done.size(), 1u);
        // The two balls left pay the plain level each, without the share used for single balls: 7
        // x 2 = 14, not 8 x 2.
        EXPECT_EQ(heard.done[0].first, c.level * 2 * (c.reduced ? 2 : 1));
        EXPECT_EQ(heard.done[0].second, c.level) << "the pop-up shows the level";
        // 5 + 2 + 1 balls went out and the last two are added at the end.
        EXPECT_EQ(rules.GetCompleteBalls(), 10);
        EXPECT_EQ(rules.GetFirstBallTime(), 2.5f);
    }
}

TEST(MazeRules, ASkipCreditsTheRestAndShowsTheWholeAmount) {
    Heard heard;
    MazeRules rules;
    rules.listener = &heard;
    rules.Reset(12, true);
    rules.Start(40);
    rules.Complete(40);
    EXPECT_FALSE(rules.IsActive());
    ASSERT_EQ(heard.done.size(), 1u);
    // 12 x 40 balls x 2 for reduced mode = 960.
    EXPECT_EQ(heard.done[0], std::make_pair(std::int64_t{960}, 960));
    EXPECT_EQ(rules.GetCompleteBalls(), 0) << "skipped balls are not counted out";
    EXPECT_EQ(rules.GetFirstBallTime(), -1);
}

TEST(MazeRules, TheTurnLeadsByOneRevolutionAtMostAndEasesAtItsRates) {
    using namespace turn_rules;
    MazeRules rules;
    rules.Reset(1, false);
    rules.HandleDelta(10);
    EXPECT_EQ(rules.targetRotation(), kMaxLead);
    rules.SetTargetXRotation(-90, false);
    EXPECT_TRUE(rules.Ease(0.01f));
    EXPECT_FLOAT_EQ(rules.currentRotation(), kTurnRate * 0.01f);
    EXPECT_FLOAT_EQ(rules.currentXRotation(), -kTiltRate * 0.01f);
    // Starts at 1 because the Ease call above was the first step. The shorter tilt finishes
    // earlier, so the turn alone decides the count.
    int steps = 1;
    while (rules.Ease(0.01f)) ++steps;
    EXPECT_EQ(rules.currentRotation(), kMaxLead);
    EXPECT_EQ(steps, 72) << "a full lead is caught up in 0.72 s";
}

TEST(MazeRules, PerfectWindowAndBonus) {
    // The bonus is level x balls: 6 x 120 = 720.
    EXPECT_EQ(MazeRules::PerfectBonus(1, 100), 100);
    EXPECT_EQ(MazeRules::PerfectBonus(6, 120), 720);
    // Level 1: 2.8 x multiplier + 0.25 s after the first ball.
    EXPECT_TRUE(MazeRules::InPerfectWindow(3.04, 0, 1, 1));
    EXPECT_FALSE(MazeRules::InPerfectWindow(3.06, 0, 1, 1));
    // From level 10 on: multiplier + 0.25 s.
    EXPECT_TRUE(MazeRules::InPerfectWindow(12.24, 10, 2, 10));
    EXPECT_FALSE(MazeRules::InPerfectWindow(12.26, 10, 2, 10));
}
