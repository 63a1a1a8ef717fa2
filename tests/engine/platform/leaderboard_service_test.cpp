/*
 * Checks that the leaderboard service keeps one best score per board in the open preferences
 * store, and that its callbacks wait for Tick. The fixture resets the services before each test
 * and closes the store after it; each test opens its own store, a file where the reopen matters
 * and memory where it does not.
 */
#include <gtest/gtest.h>

#include "engine/platform/Preferences.h"
#include "support/Services.h"
#include "support/TempFile.h"

using namespace engine;

namespace {

struct LeaderboardTest : ::testing::Test {
    void SetUp() override { testing_support::ResetServices(); }
    void TearDown() override { Preferences::Close(); }
};

}  // namespace

TEST_F(LeaderboardTest, KeepsTheBestScorePerBoardAcrossAReopen) {
    const std::string prefs = testing_support::FreshPath("prefs.db");
    Preferences::Open(prefs);
    EXPECT_EQ(LeaderboardService::TopScore("lb_top_score"), std::nullopt);
    // Beyond the 32-bit maximum of 2,147,483,647, so a score cut to 32 bits would come back
    // different. The 900 submitted after it must not replace it.
    const std::int64_t big = 5'000'000'000;
    for (std::int64_t s : {std::int64_t{-3}, std::int64_t{120}, big, std::int64_t{900}})
        LeaderboardService::SubmitScore(s, "lb_top_score", nullptr);
    LeaderboardService::SubmitScore(7, "other", nullptr);
    Preferences::Close();

    Preferences::Open(prefs);
    EXPECT_EQ(LeaderboardService::TopScore("lb_top_score"), big);
    EXPECT_EQ(LeaderboardService::TopScore("other"), 7);
    LeaderboardService::SubmitScore(big + 1, "lb_top_score", nullptr);
    EXPECT_EQ(LeaderboardService::TopScore("lb_top_score"), big + 1);
}

TEST_F(LeaderboardTest, AnswersFromTheTickAndShowsItsOverlay) {
    Preferences::Open(":memory:");
    int signIns = 0, submits = 0;
    LeaderboardService::SignIn([&](bool ok) { signIns += ok; });
    LeaderboardService::SubmitScore(10, "lb_top_score", [&](bool ok) { submits += ok; });
    EXPECT_EQ(signIns + submits, 0);
    EXPECT_TRUE(LeaderboardService::IsSignedIn());
    LeaderboardService::Tick();
    EXPECT_EQ(signIns, 1);
    EXPECT_EQ(submits, 1);
    LeaderboardService::OpenLeaderboard();
    EXPECT_TRUE(LeaderboardService::IsLeaderboardOpen());
    LeaderboardService::CloseLeaderboard();
    EXPECT_FALSE(LeaderboardService::IsLeaderboardOpen());
}
