// The level play manager in the real scene: the skip offer's timing, the
// perfect bonus, the hand-over between sub-levels and the finish menu.
#include <gtest/gtest.h>

#include "engine/platform/Preferences.h"
#include "engine/platform/PublisherService.h"
#include "engine/ui/Button.h"
#include "game/GameMgr.h"
#include "game/GameSystem.h"
#include "game/Keeper.h"
#include "game/LevelMgr.h"
#include "maze/Ball.h"
#include "maze/Maze.h"
#include "session/GameSession.h"
#include "ui/PlusLiveButton.h"
#include "ui/SkipLevelButton.h"

using engine::Preferences;
using engine::PublisherService;
using engine::Vec3;

namespace {

constexpr float kFrame = 1.0f / 60;

// The game on the start menu of a stored level, adverts ready or not.
struct Level {
    GameSession session;
    GameMgr* game = nullptr;

    // The stored level and the advert settings go in before Start, so the session comes up with
    // them. The manager is fetched last, once the level has been started.
    explicit Level(int level, bool adsReady = true) {
        Preferences::Open(":memory:");
        Preferences::WriteInt("Level", level);
        PublisherService::ResetForTests();
        engine::PublisherSettings settings;
        settings.adsReady = adsReady;
        settings.unattendedWatch = true;
        PublisherService::Configure(settings);
        session.Start();
        session.Frame(kFrame);
        session.gameSystem()->StartLevel();
        game = session.gameMgr();
    }
    ~Level() { Preferences::Close(); }
    // Adds up frames until the sum reaches `seconds`: 2 * kFrame gives exactly two frames, and a
    // longer time may overrun by one through rounding.
    void Run(float seconds) {
        for (float t = 0; t < seconds; t += kFrame) session.Frame(kFrame);
    }
    // Looked up afresh at each call, since a hand-over changes the current maze. A test that needs
    // the maze left behind must keep its own pointer.
    Maze* maze() const { return game->CurrentMaze(); }
    engine::Transform* camera() { return session.scene().FindWithTag("MainCamera")->transform(); }
    bool skipShown() const { return game->skipLevelButton->gameObject()->activeSelf(); }
};

// The tolerance is absolute and each axis is a separate non-fatal check, so one failure still
// reports the others.
void ExpectNear(const Vec3& a, const Vec3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-3);
    EXPECT_NEAR(a.y, b.y, 1e-3);
    EXPECT_NEAR(a.z, b.z, 1e-3);
}

}  // namespace

TEST(LevelPlay, TheSkipOfferComesAfterTenSecondsOfPlayOnlyWithAnAdvertReady) {
    Level l(1);
    l.session.gameSystem()->HandleDelta(0.001f);
    l.Run(9.5f);
    EXPECT_FALSE(l.skipShown());
    l.session.gameSystem()->InitMap();  // time on the map does not count
    l.Run(3);
    EXPECT_FALSE(l.skipShown());
    l.session.gameSystem()->StartLevel();
    // 9.5 s before the map and 0.7 s after it make 10.2 s of play. Had the count begun again with
    // StartLevel, the offer would not be due yet.
    l.Run(0.7f);
    EXPECT_TRUE(l.skipShown());

    Level none(1, false);
    none.session.gameSystem()->HandleDelta(0.001f);
    // Runs well past the ten seconds, so a countdown still above zero at the end must have been
    // set anew.
    none.Run(14);
    EXPECT_FALSE(none.skipShown());
    EXPECT_GT(none.game->timeToSkip(), 0) << "tried again every two seconds";
}

TEST(LevelPlay, APerfectSubLevelNeedsEveryBallLowAndAQuickFirstBall) {
    Level l(1);
    Maze* m = l.maze();
    // The first ball leaves now: the clock of the bonus starts.
    m->ballsList.front()->transform()->SetPosition({0, -30, 0});
    // The maze notes the exit only as frames run, so moving the ball is not enough to start the
    // clock.
    l.Run(2 * kFrame);
    ASSERT_GE(m->GetFirstBallTime(), 0);
    auto placeAll = [&](float y) {
        // Goes through the pool's balls in use rather than one maze's list. No frame runs between
        // placing and checking, so the balls are judged exactly where they were put.
        for (IPoolable* b : l.game->ballsPool->used) b->transform()->SetPosition({0, y, 0});
    };
    placeAll(-19);  // one unit short of the 20 below the centre
    // Taken ahead of both calls: the difference of 100 also shows that the refused check paid
    // nothing.
    const auto before = l.game->levelMgr->GetScore();
    EXPECT_FALSE(l.game->CheckPerfect());
    placeAll(-21);
    EXPECT_TRUE(l.game->CheckPerfect());
    EXPECT_EQ(l.game->levelMgr->GetScore() - before, 100) << "level 1: 1 x (20 x 0 + 100)";
    l.Run(3.2f);  // past 2.8 x 1 + 0.25 seconds after the first ball
    EXPECT_FALSE(l.game->CheckPerfect());
}

TEST(LevelPlay, ASubLevelHandsOverToTheNextMazeAndTheCameraFollows) {
    Level l(1);
    ExpectNear(l.camera()->position(), {0, 5, -60});
    // Kept because l.maze() returns the second maze after the hand-over, while the carried balls
    // are looked up in this one.
    Maze* first = l.maze();
    first->Complete();
    l.Run(0.2f);
    EXPECT_TRUE(l.game->isInTransition());
    l.Run(0.55f);  // the glide is under way
    // 0.75 s after completion the camera must lie strictly between its start at 5 and its goal at
    // -31, which tells a glide from a jump.
    const float y = l.camera()->position().y;
    EXPECT_LT(y, 5);
    EXPECT_GT(y, 5 - 36);
    l.Run(0.6f);
    EXPECT_FALSE(l.game->isInTransition());
    EXPECT_EQ(l.game->curMaze(), 1);
    // The camera and the keeper both move down by one maze offset, 36 on this level; the camera's
    // height above the maze and its distance stay the same.
    ExpectNear(l.camera()->position(), {0, 5 - 36, -60});
    ExpectNear(l.game->keeper->transform()->position(), {0, -36, 0});
    EXPECT_EQ(l.maze()->GetTotalBalls(), 100);
    EXPECT_TRUE(l.maze()->IsActive());
    for (Ball* b : first->ballsList)
        EXPECT_FALSE(b->gameObject()->activeSelf()) << "carried balls vanish";
    EXPECT_EQ(l.game->levelMgr->GetProgress(), 1);
}

TEST(LevelPlay, FinishingLevelFiveAnnouncesTwentyBallsAndOffersFortyThenContinue) {
    for (bool ready : {false, true}) {
        Level l(5, ready);
        for (int k = 0; k < 3; ++k) {
            l.maze()->Complete();
            l.Run(1.5f);
        }
        // The last pass has already run 1.5 s, so this makes 1.8 s against the 1.75 s needed: the
        // menu has been up for about 0.05 s, which the waits below build on.
        l.Run(0.3f);  // 0.25 s to finish the sub-level, 1.5 s before the menu
        ASSERT_EQ(l.session.gameSystem()->GetGameState(), GameState::finish) << ready;
        EXPECT_EQ(l.game->levelMgr->GetLevel(), 6);
        EXPECT_EQ(Preferences::ReadInt("Level", 0), 6);
        EXPECT_TRUE(l.game->additionalBallsOutput->gameObject()->activeSelf());
        // The level's own ball count goes from 100 on level 5 to 120 on level 6.
        EXPECT_EQ(l.game->additionalBallsOutput->text, "+20 balls");
        EXPECT_EQ(l.game->doubleBallsButton->gameObject()->activeSelf(), ready);
        EXPECT_FALSE(l.game->continueButton->activeSelf());
        // The label grows for 0.5 s, then the wait: 1.3 s, or 2.6 s past the offer.
        l.Run(ready ? 2.9f : 1.6f);
        // With the offer about 2.95 s of the menu have passed and the button is due at 0.5 + 2.6 =
        // 3.1 s; without it, 1.65 s against 1.8 s. The next 0.3 s crosses either limit.
        EXPECT_FALSE(l.game->continueButton->activeSelf());
        l.Run(0.3f);
        EXPECT_TRUE(l.game->continueButton->activeSelf())
            << (ready ? "after the offer" : "1.3 s after the label");
        EXPECT_FLOAT_EQ(l.game->additionalBallsOutput->fontSize, 200);
    }
}

TEST(LevelPlay, FinishingLevelSevenOffersTenBallsWhichAWatchedAdvertGrants) {
    Level l(7);
    for (int k = 0; k < 3; ++k) {
        l.maze()->Complete();
        l.Run(1.5f);
    }
    l.Run(0.3f);
    ASSERT_EQ(l.session.gameSystem()->GetGameState(), GameState::finish);
    EXPECT_TRUE(l.game->continueButton->activeSelf());
    ASSERT_TRUE(l.game->addBallsButton->gameObject()->activeSelf());
    l.game->addBallsButton->gameObject()->GetComponent<engine::Button>()->Click();
    EXPECT_FALSE(l.game->continueButton->activeSelf()) << "hidden while the advert plays";
    // The half second on top leaves frames for the reward to be handled once the advert has run
    // its length.
    l.Run(PublisherService::kRewardedSeconds + 0.5f);
    EXPECT_TRUE(l.game->continueButton->activeSelf());
    // The store began empty, so the 10 is the advert's grant alone.
    EXPECT_EQ(Preferences::ReadInt("BallsAdded", 0), 10);
    EXPECT_EQ(l.game->additionalBallsOutput->text, "+10 balls");
}

TEST(LevelPlay, EachLevelTakesItsShapeFromItsNumber) {
    struct Case {
        int level, subLevels;
        float offset, keeperOffset, cameraZ;
        bool reduced;
    };
    // The levels sit on both sides of the changes: a multiple of ten has two mazes set wider apart
    // and a camera twice as far back, and the reduced mode begins at 21.
    const Case cases[] = {
        {9, 3, 36, 0, -60, false}, {10, 2, 70, 15, -120, false}, {20, 2, 70, 15, -120, false},
        {21, 3, 36, 0, -60, true}, {30, 2, 70, 15, -120, true},  {31, 3, 36, 0, -60, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        Level l(c.level);
        EXPECT_EQ(l.game->subLevelsCnt(), c.subLevels);
        EXPECT_FLOAT_EQ(l.game->subLevelsOffset(), c.offset);
        int active = 0;
        for (size_t k = 0; k < l.game->mazes.size(); ++k) {
            const Maze* m = l.game->mazes[k];
            // Inactive mazes are skipped but still counted in k, so an active maze must stand at
            // the depth of its own slot: on level 9 the third is at -72.
            if (!m->gameObject()->activeSelf()) continue;
            ++active;
            EXPECT_FLOAT_EQ(m->transform()->position().y, -c.offset * k);
            EXPECT_EQ(m->isPerfEnabled(), c.reduced);
        }
        EXPECT_EQ(active, c.subLevels);
        ExpectNear(l.game->keeper->transform()->position(), {0, -c.keeperOffset, 0});
        const auto* keeper = l.game->keeper->GetComponent<Keeper>();
        // The cube hangs from the keeper, so the keeper's own drop is taken off: level 10 gives -2
        // - (70 - 15) = -57, level 9 gives -2 - 36 = -38.
        ExpectNear(keeper->bottomCube->transform()->localPosition(),
                   {0, -2 - (c.offset - c.keeperOffset), 0});
        ExpectNear(l.camera()->position(), {0, 5, c.cameraZ});
        ASSERT_TRUE(l.game->tubeEnding->activeSelf());
        // One offset below the last maze and 20 more: -20 - 36 x 3 = -128 on level 9, -20 - 70 x 2
        // = -160 on level 10.
        ExpectNear(l.game->tubeEnding->transform()->position(),
                   {0, -20 - c.offset * c.subLevels, 0});
    }
}

// The bonus needs every ball at least offset - 16 below the maze's centre
// and the call within f x multiplier + 0.25 s of the first ball out.
TEST(LevelPlay, ThePerfectBonusFollowsTheLevelTheBallsAndTheClock) {
    struct Case {
        int level;
        float f;  // time allowance factor
        std::int64_t bonus;
    };
    // The factor falls by 0.2 a level, from 2.8 to 1 at level 10, and stays there. The bonus is
    // the level times its ball count: 6 x 120 = 720, 11 x 140 = 1540.
    const Case cases[] = {{1, 2.8f, 100},  {5, 2, 500},   {6, 1.8f, 720},
                          {9, 1.2f, 1080}, {10, 1, 1200}, {11, 1, 1540}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        Level l(c.level);
        Maze* m = l.maze();
        // Deep enough for both spacings, whose limits are -20 and -54.
        m->ballsList.front()->transform()->SetPosition({0, -80, 0});
        l.Run(2 * kFrame);
        ASSERT_GE(m->GetFirstBallTime(), 0);
        // A moment on the session's clock, not a duration, so runUntil can aim at either side of
        // it.
        const double window = m->GetFirstBallTime() + c.f * m->GetPerfectMultiplier() + 0.25;
        const float low = -(l.game->subLevelsOffset() - 16);
        auto placeAll = [&](float y) {
            for (IPoolable* b : l.game->ballsPool->used) b->transform()->SetPosition({0, y, 0});
        };
        // Measures what the call adds to the score, so a wrong amount fails as well as a wrong yes
        // or no.
        auto bonus = [&] {
            const auto before = l.game->levelMgr->GetScore();
            l.game->CheckPerfect();
            return l.game->levelMgr->GetScore() - before;
        };
        auto runUntil = [&](double t) {
            while (l.session.clock().time() < t) l.session.Frame(kFrame);
        };
        // Frames overshoot the moment asked for, and 0.06 s leaves room for that before the window
        // closes.
        runUntil(window - 0.06);
        placeAll(low - 0.5f);
        // On level 1 this ball is at -19.5 and the others at -20.5, so it alone can refuse the
        // bonus.
        l.game->ballsPool->used.back()->transform()->SetPosition({0, low + 0.5f, 0});
        EXPECT_EQ(bonus(), 0) << "one ball too high";
        placeAll(low - 0.5f);
        EXPECT_EQ(bonus(), c.bonus) << "clean and in time";
        runUntil(window + 0.01);
        // The balls have moved during the frames since; putting them back leaves lateness as the
        // only reason for a refusal.
        placeAll(low - 0.5f);
        EXPECT_EQ(bonus(), 0) << "clean but late";
    }
}

TEST(LevelPlay, TheFortyBallsOfferOfLevelFiveWatchedAddsTwentyForGood) {
    Level l(5);
    for (int k = 0; k < 3; ++k) {
        l.maze()->Complete();
        l.Run(1.5f);
    }
    l.Run(0.3f);
    ASSERT_EQ(l.session.gameSystem()->GetGameState(), GameState::finish);
    ASSERT_TRUE(l.game->doubleBallsButton->gameObject()->activeSelf());
    l.game->doubleBallsButton->gameObject()->GetComponent<engine::Button>()->Click();
    l.Run(PublisherService::kRewardedSeconds + 0.5f);
    // The label counts 40, but only 20 are stored: the other 20 come with level 6 itself and would
    // be counted twice if saved here.
    EXPECT_EQ(Preferences::ReadInt("BallsAdded", 0), 20);
    EXPECT_EQ(l.game->additionalBallsOutput->text, "+40 balls");
    EXPECT_TRUE(l.game->continueButton->activeSelf());
}
