// A player who leaves mid-level comes back to the sub-level reached, with
// its score and the checkpoints passed, in the real scene: one session
// plays, a second one on the same store starts as after a reload.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "engine/platform/Preferences.h"
#include "engine/platform/PublisherService.h"
#include "game/GameMgr.h"
#include "game/GameSystem.h"
#include "game/LevelMgr.h"
#include "maze/Maze.h"
#include "progression/LevelCheckpoint.h"
#include "progression/ProgressPanelV2.h"
#include "session/GameSession.h"
#include "storage/LongValue.h"
#include "storage/StoredValues.h"

using engine::Preferences;

namespace {

constexpr float kFrame = 1.0f / 60;

struct Played {
    GameSession session;
    // Started as after a reload; at once on the level, or (onMap) after the
    // map has played its opening as a player waits for it.
    explicit Played(const std::string& cohort = "", bool onMap = false) {
        engine::PublisherService::ResetForTests();
        engine::PublisherService::SetLaunchCohort(cohort);
        session.Start();
        session.Frame(kFrame);
        if (onMap) Run(1.5f);
        session.gameSystem()->StartLevel();
    }
    GameMgr* game() { return session.gameMgr(); }
    LevelMgr* levels() { return session.levelMgr(); }
    void Run(float seconds) {
        for (float t = 0; t < seconds; t += kFrame) session.Frame(kFrame);
    }
    // Ends the current sub-level as its last balls would, and waits out the
    // glide to the next maze.
    void PassSubLevel() {
        game()->CurrentMaze()->Complete();
        Run(1.5f);
    }
    engine::Vec3 camera() {
        return session.scene().FindWithTag("MainCamera")->transform()->position();
    }
    float cameraY() { return camera().y; }
};

struct LevelResume : ::testing::Test {
    std::string path = ::testing::TempDir() + "level_resume_test.db";
    void SetUp() override {
        std::remove(path.c_str());
        Preferences::Open(path);
    }
    void TearDown() override {
        Preferences::Close();
        std::remove(path.c_str());
    }
};

}  // namespace

TEST_F(LevelResume, ComesBackAtTheSubLevelReachedWithItsScore) {
    // level, sub-levels passed before leaving, offset between mazes
    const struct {
        int level;
        int passed;
        float offset;
    } cases[] = {{1, 1, 36}, {3, 2, 36}, {20, 1, 70}};
    for (const auto& c : cases) {
        Preferences::WriteInt("Level", c.level);
        std::int64_t score = 0, levelScore = 0;
        {
            Played before;
            before.session.gameSystem()->HandleDelta(0.001f);
            before.levels()->AddScore(1234);
            for (int k = 0; k < c.passed; ++k) before.PassSubLevel();
            ASSERT_EQ(before.game()->curMaze(), c.passed) << c.level;
            score = before.levels()->GetScore();
            levelScore = before.levels()->GetLevelScore();
            before.levels()->AddScore(77);  // scored in the sub-level left: played again
        }
        Played after;
        EXPECT_EQ(after.levels()->GetLevel(), c.level);
        EXPECT_EQ(after.game()->curMaze(), c.passed) << c.level;
        EXPECT_EQ(after.levels()->GetProgress(), c.passed);
        EXPECT_EQ(after.levels()->GetScore(), score);
        EXPECT_EQ(after.levels()->GetLevelScore(), levelScore);
        EXPECT_NEAR(after.cameraY(), 5 - c.offset * c.passed, 1e-3);
        EXPECT_TRUE(after.game()->CurrentMaze()->IsActive());
        EXPECT_GT(after.game()->CurrentMaze()->GetTotalBalls(), 0);
        EXPECT_TRUE(after.game()->mazes[0]->ballsList.empty() || c.passed == 0)
            << "the mazes behind hold no balls";
        EXPECT_EQ(after.levels()->progressPanelV2->progress(), c.passed) << "checkpoints passed";
    }
}

TEST_F(LevelResume, APassedLevelOrAnOlderStoreStartsAtTheFirstMaze) {
    Preferences::WriteInt("Level", 4);
    {
        Played level;
        for (int k = 0; k < 3; ++k) level.PassSubLevel();
        level.Run(0.3f);
        ASSERT_EQ(level.levels()->GetLevel(), 5);
    }
    {
        Played next;
        EXPECT_EQ(next.levels()->GetLevel(), 5);
        EXPECT_EQ(next.game()->curMaze(), 0) << "the level passed leaves nothing to come back to";
        EXPECT_EQ(next.levels()->GetScore(), 0);
    }
    // A store of an older build: its level and best score, no place in a level.
    Preferences::Close();
    std::remove(path.c_str());
    Preferences::Open(path);
    Preferences::WriteInt("Level", 6);
    Preferences::WriteInt("BestScore", 900);
    Played older;
    EXPECT_EQ(older.levels()->GetLevel(), 6);
    EXPECT_EQ(older.levels()->GetBestScore(), 900);
    EXPECT_EQ(older.game()->curMaze(), 0);
}

// The last level the game represents is played again once passed: what was
// saved in its sub-levels belongs to the game just finished.
TEST_F(LevelResume, TheTopLevelPassedStartsAgainAtItsFirstMaze) {
    Preferences::WriteInt("Level", storage::kMaxLevel);
    {
        Played top;
        const int subLevels = top.game()->subLevelsCnt();
        for (int k = 0; k < subLevels; ++k) top.PassSubLevel();
        top.Run(0.3f);
        ASSERT_EQ(top.levels()->GetLevel(), storage::kMaxLevel);
        ASSERT_EQ(top.session.gameSystem()->GetGameState(), GameState::finish);
    }
    Played again;
    EXPECT_EQ(again.levels()->GetLevel(), storage::kMaxLevel);
    EXPECT_EQ(again.game()->curMaze(), 0);
    EXPECT_EQ(again.levels()->GetProgress(), 0);
}

TEST_F(LevelResume, APlaceSavedForAnotherLevelOrOutOfRangeIsIgnored) {
    const struct {
        int storedLevel;
        int passed;
        std::int64_t score;
    } cases[] = {{8, 1, 50}, {7, 3, 50}, {7, 0, 50}, {7, 1, -5}};
    for (const auto& c : cases) {
        Preferences::WriteInt("Level", 7);
        Preferences::WriteInt("ResumeLevel", c.storedLevel);
        Preferences::WriteInt("ResumePassed", c.passed);
        storage::WriteLong("ResumeScore", c.score);
        storage::WriteLong("ResumeLevelScore", 0);
        Played p;
        EXPECT_EQ(p.game()->curMaze(), 0) << c.storedLevel << " " << c.passed << " " << c.score;
        EXPECT_EQ(p.levels()->GetScore(), 0);
    }
}

// What the player saw is what comes back: the passed checkpoints filled, blue
// and ticked soon after Play, and on the last sub-level the camera as far
// back as the ending's glide left it; also when the map is opened there
// without any reload.
TEST_F(LevelResume, ComesBackAsThePlayerSawIt) {
    const struct {
        int level, passed;
        const char* cohort;
        float cameraZ;
    } cases[] = {{1, 1, "", -60},
                 {2, 2, "", -60},
                 {6, 2, "Bowl Ending", -80},
                 {6, 2, "Scales Ending", -110},
                 {10, 1, "Bowl Ending", -140},
                 {10, 1, "Scales Ending", -150}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.level) + " " + c.cohort);
        Preferences::Close();
        std::remove(path.c_str());
        Preferences::Open(path);
        Preferences::WriteInt("Level", c.level);
        {
            Played before(c.cohort);
            before.session.gameSystem()->HandleDelta(0.001f);
            for (int k = 0; k < c.passed; ++k) before.PassSubLevel();
            ASSERT_EQ(before.game()->curMaze(), c.passed);
            EXPECT_NEAR(before.camera().z, c.cameraZ, 1e-3) << "played through";
            // The map opened and closed again, no reload.
            before.session.gameSystem()->InitMap();
            before.Run(1);
            before.session.gameSystem()->StartLevel();
            EXPECT_NEAR(before.camera().z, c.cameraZ, 1e-3) << "after the map";
        }
        Played after(c.cohort, true);
        after.Run(1);
        EXPECT_NEAR(after.camera().z, c.cameraZ, 1e-3) << "after a reload";
        auto* panel = static_cast<ProgressPanelV2*>(after.levels()->progressPanelV2);
        for (int k = 0; k < c.passed; ++k) {
            const LevelCheckpoint* cp = panel->levelCheckpoints[static_cast<size_t>(k)];
            EXPECT_FLOAT_EQ(cp->filler->fillAmount, 1) << "checkpoint " << k + 1;
            EXPECT_TRUE(cp->checkIcon->gameObject()->activeInHierarchy()) << "checkpoint " << k + 1;
            const engine::Rgba seen = cp->gameObject()->GetComponent<engine::Image>()->color;
            EXPECT_NEAR(seen.b, LevelCheckpoint::finalColor.b, 0.05) << "checkpoint " << k + 1;
        }
        EXPECT_FALSE(panel->levelCheckpoints[static_cast<size_t>(c.passed)]
                         ->checkIcon->gameObject()
                         ->activeInHierarchy())
            << "the sub-level being played is not ticked";
        EXPECT_NEAR(panel->currentProgression(), panel->targetProgression(), 1e-4);
    }
}

// The ending's camera belongs to the level that has it: the next level,
// begun from the finish menu's button and then opened from the map, shows
// its first maze from where a fresh start places the camera.
TEST_F(LevelResume, TheNextLevelOpensFromTheMapWithoutTheLastEndingsCamera) {
    for (const char* cohort : {"Bowl Ending", "Scales Ending"}) {
        SCOPED_TRACE(cohort);
        Preferences::WriteInt("Level", 2);
        Played p(cohort);
        p.session.gameSystem()->HandleDelta(0.001f);
        for (int k = 0; k < 5 && p.levels()->GetLevel() == 2; ++k) p.PassSubLevel();
        ASSERT_EQ(p.levels()->GetLevel(), 3);
        p.session.gameSystem()->InitGame(true);
        const engine::Vec3 fresh = p.camera();
        p.session.gameSystem()->InitMap();
        p.Run(1);
        p.session.gameSystem()->StartLevel();
        EXPECT_NEAR(p.camera().z, fresh.z, 1e-3);
        EXPECT_NEAR(p.camera().y, fresh.y, 1e-3);
    }
}
