// The skip offer of the real scene: the game runs on while its rewarded
// advert plays, so the reward must go to the maze it was offered for and to
// no other.
#include <gtest/gtest.h>

#include <algorithm>

#include "SceneRun.h"
#include "assembly/BuiltParts.h"
#include "engine/ui/Button.h"
#include "game/GameMgr.h"
#include "game/LevelMgr.h"
#include "maze/Maze.h"
#include "support/TempFile.h"
#include "ui/SkipLevelButton.h"
#include "ui/UIMgr.h"

namespace {

using scene_test::kFrame;

struct SkipRun {
    explicit SkipRun(int level) {
        engine::Preferences::Open(":memory:");
        engine::PublisherSettings s;
        s.adsReady = true;
        s.unattendedWatch = true;
        s.eventLogPath = testing_support::FreshPath("events.jsonl");
        testing_support::ResetServices(s);
        engine::PublisherService::SetLaunchCohort(std::string());
        engine::Preferences::WriteInt(keys::Level, level);
        session.Start();
        session.Frame(kFrame);
        session.gameSystem()->StartLevel();
    }
    ~SkipRun() { engine::Preferences::Open(":memory:"); }

    void Run(float seconds) {
        for (float t = 0; t < seconds; t += kFrame) session.Frame(kFrame);
    }
    GameMgr& game() { return *session.gameMgr(); }
    SkipLevelButton* Offer() { return BuiltSkipButton(game()); }
    bool Offered() { return Offer() && Offer()->gameObject()->activeSelf(); }
    void ClickSkip() { Offer()->gameObject()->GetComponent<engine::Button>()->Click(); }
    // The skip offered and taken, and the maze's balls run out while its
    // advert plays.
    void SkipThenFinishDuringTheAdvert() {
        Run(10.2f);
        ASSERT_TRUE(Offered());
        ClickSkip();
        Run(0.5f);
        game().CurrentMaze()->Complete();
        Run(2);
    }
    int Skips() const {
        const auto lines = testing_support::ReadLines(engine::PublisherService::EventLogPath());
        return static_cast<int>(std::count_if(lines.begin(), lines.end(), [](const auto& l) {
            return l.find("Sublevel skipped") != std::string::npos;
        }));
    }

    GameSession session;
};

TEST(SkipReward, GoesToTheMazeItWasOfferedFor) {
    SkipRun run(11);
    run.session.gameSystem()->HandleDelta(0.01f);
    run.Run(10.2f);
    ASSERT_TRUE(run.Offered());
    Maze* first = run.game().CurrentMaze();
    const std::int64_t score = run.session.levelMgr()->GetScore();
    run.ClickSkip();
    run.Run(1);
    ASSERT_TRUE(first->IsActive()) << "the advert is still playing";
    run.Run(engine::PublisherService::kRewardedSeconds + 1);
    EXPECT_EQ(run.Skips(), 1);
    EXPECT_FALSE(first->IsActive());
    EXPECT_GE(run.session.levelMgr()->GetScore() - score, 11 * 100) << "its balls were scored";
}

// The balls run out while the advert plays: the transition goes on, and
// when the advert ends the next maze keeps its balls and nothing is
// reported for a maze never played.
TEST(SkipReward, IsDroppedWhenTheMazeFinishesDuringTheAdvert) {
    SkipRun run(11);
    run.session.gameSystem()->HandleDelta(0.01f);
    run.SkipThenFinishDuringTheAdvert();
    ASSERT_EQ(run.game().curMaze(), 1) << "the next maze is being played";
    Maze* next = run.game().CurrentMaze();
    const std::int64_t score = run.session.levelMgr()->GetScore();
    const int completed = next->GetCompleteBalls();
    run.Run(engine::PublisherService::kRewardedSeconds);
    EXPECT_EQ(run.Skips(), 0);
    EXPECT_TRUE(next->IsActive());
    EXPECT_EQ(next->GetCompleteBalls(), completed);
    EXPECT_LT(run.session.levelMgr()->GetScore() - score, 1000);
}

// The same on the level's last maze: the level is over when the advert
// ends, and its finished maze is not scored again.
TEST(SkipReward, IsDroppedWhenTheLastMazeFinishesDuringTheAdvert) {
    SkipRun run(11);
    run.session.gameSystem()->HandleDelta(0.01f);
    for (int k = 0; k + 1 < run.game().subLevelsCnt(); ++k) {
        run.game().CurrentMaze()->Complete();
        run.Run(2);
    }
    ASSERT_EQ(run.game().curMaze() + 1, run.game().subLevelsCnt());
    run.SkipThenFinishDuringTheAdvert();
    ASSERT_EQ(run.session.gameSystem()->GetGameState(), GameState::finish);
    const std::int64_t score = run.session.levelMgr()->GetScore();
    run.Run(engine::PublisherService::kRewardedSeconds);
    EXPECT_EQ(run.Skips(), 0);
    EXPECT_EQ(run.session.levelMgr()->GetScore(), score);
}

// Offered on the start menu before any drag: the skip starts play, so the
// start menu's buttons and hint are gone before the celebration.
TEST(SkipReward, FromTheStartMenuClosesTheStartMenu) {
    SkipRun run(6);
    run.Run(10.2f);
    ASSERT_EQ(run.session.gameSystem()->GetGameState(), GameState::home);
    ASSERT_TRUE(run.Offered());
    run.ClickSkip();
    run.Run(engine::PublisherService::kRewardedSeconds + 0.5f);
    EXPECT_EQ(run.Skips(), 1);
    EXPECT_EQ(run.session.gameSystem()->GetGameState(), GameState::game);
    auto* ui = run.session.scene().FindObjectOfType<UIMgr>();
    EXPECT_FALSE(ui->startMenu->activeSelf());
    EXPECT_FALSE(engine::PublisherService::Overlays().crossPromotion);
}

}  // namespace
