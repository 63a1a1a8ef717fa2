/*
 * Checks how LevelMgr keeps levels, scores and progress points, and what it leaves in the
 * preferences store. The fixture opens an in-memory store for each of its tests; a test first
 * writes the values an earlier run would have left, then calls Make, which builds the component
 * that reads them. Tests about commits open a store in a file instead, since they need a second
 * program to lock it or its log to be read from disk. Score labels are compared after a scene
 * frame has followed the change.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/platform/Preferences.h"
#include "engine/scene/Scene.h"
#include "game/LevelMgr.h"
#include "storage/LongValue.h"
#include "support/StoreLocker.h"
#include "support/TempFile.h"

using namespace engine;

namespace {

struct LevelMgrTest : ::testing::Test {
    void SetUp() override { Preferences::Open(":memory:"); }
    // Runs before the fixture's members are destroyed, so the store is already closed when the
    // scene and its LevelMgr go away.
    void TearDown() override { Preferences::Close(); }

    // Call this after the stored values are written: the level and best score are already loaded
    // when it returns. The object stays inactive while its labels and points are filled in and is
    // switched on last, so that LevelMgr starts with them in place.
    LevelMgr* Make() {
        SceneObject* o = scene.CreateObject("lm");
        o->SetActive(false);
        lm = o->AddComponent<LevelMgr>();
        for (auto** t : {&lm->finishMenuBestScoreOutput, &lm->gameMenuScoreOutput})
            *t = scene.CreateObject("t")->AddComponent<Text>();
        for (int i = 0; i < 5; ++i) {
            SceneObject* p = scene.CreateObject("p");
            p->AddComponent<Image>();
            lm->subLevelProgressPoints.push_back(p);
        }
        o->SetActive(true);
        return lm;
    }
    Scene scene;
    LevelMgr* lm = nullptr;
};

}  // namespace

TEST(LevelRules, BossAndDisplayNumbers) {
    // Every tenth level is a boss.
    for (int l : {10, 20, 30, 100, 250 * 10}) EXPECT_TRUE(LevelMgr::IsBoss(l)) << l;
    for (int l : {1, 9, 11, 15, 99}) EXPECT_FALSE(LevelMgr::IsBoss(l)) << l;
    // The shown number counts down from 100 to 1 and starts over with each hundred: 250 is the
    // 50th level of its hundred, so it shows as 100 - 49 = 51.
    const std::pair<int, int> shown[] = {{1, 100}, {2, 99},    {99, 2},
                                         {100, 1}, {101, 100}, {250, 51}};
    for (auto [level, disp] : shown) EXPECT_EQ(LevelMgr::TransformDispLevel(level), disp) << level;
}

TEST_F(LevelMgrTest, LoadsLevelAndTakesOverAnOlderPlainBestScore) {
    Preferences::WriteInt("Level", 12);
    Preferences::WriteInt("BestScore", 1234);
    Make();
    EXPECT_EQ(lm->GetLevel(), 12);
    EXPECT_EQ(lm->GetBestScore(), 1234);
    EXPECT_EQ(lm->finishMenuBestScoreOutput->text, "Best 1234");
}

TEST_F(LevelMgrTest, NewBestOnlyWhenScorePassesItAndIsStoredAsPair) {
    Preferences::WriteInt("BestScore", 1234);
    Make();
    lm->AddScore(1234);
    scene.Frame(0.016f);
    EXPECT_EQ(lm->finishMenuBestScoreOutput->text, "Best 1234") << "equal is not a new best";
    // 1234 + 766 = 2000, the first total above the stored best.
    lm->AddScore(766);
    scene.Frame(0.016f);
    EXPECT_EQ(lm->GetBestScore(), 2000);
    EXPECT_EQ(lm->finishMenuBestScoreOutput->text, "New Best!");
    EXPECT_EQ(lm->gameMenuScoreOutput->text, "2000");
    EXPECT_EQ(storage::ReadLong("BestScore", 0), 2000);
    EXPECT_EQ(Preferences::ReadInt("BestScore", 0), 1234) << "the old entry is left alone";
    // The total of 5000002000 doesn't fit in 32 bits, so it reads back whole only if both halves
    // of the pair are stored.
    lm->AddScore(5000000000LL);
    scene.Frame(0.016f);
    EXPECT_EQ(storage::ReadLong("BestScore", 0), 5000002000LL);
}

// Passing level 7 must not lower the stored 12. The first six calls pass levels 7 to 12 and leave
// it alone; the seventh passes 13 and raises it.
TEST_F(LevelMgrTest, IncLevelKeepsTheHigherPassedLevel) {
    Preferences::WriteInt("Level", 7);
    Preferences::WriteInt("MaxPassedLevel", 12);
    Make();
    lm->IncLevel();
    EXPECT_EQ(Preferences::ReadInt("MaxPassedLevel", 0), 12);
    EXPECT_EQ(Preferences::ReadInt("Level", 0), 8);
    EXPECT_EQ(lm->GetLevel(), 8);
    lm->IncLevel();
    lm->IncLevel();
    lm->IncLevel();
    lm->IncLevel();
    lm->IncLevel();
    EXPECT_EQ(Preferences::ReadInt("MaxPassedLevel", 0), 12);
    lm->IncLevel();
    EXPECT_EQ(Preferences::ReadInt("MaxPassedLevel", 0), 13);
}

// A passed level and the level after it go into the store in one commit: a
// stop between two would leave a passed level with no level. Counted with
// the store locked by another program, where every commit fails.
TEST_F(LevelMgrTest, IncLevelStoresTheLevelAndItsPassedLevelInOneCommit) {
    const std::string path = testing_support::FreshPath("prefs.db");
    Preferences::Open(path);
    Make();
    // BEGIN IMMEDIATE takes SQLite's write lock, so each commit tried by this process fails and is
    // counted. Two separate writes would count as two.
    testing_support::StoreLocker locker(path, "BEGIN IMMEDIATE;");
    ASSERT_TRUE(locker.Held());
    testing::internal::CaptureStderr();
    lm->IncLevel();
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(Preferences::FailedWrites(), 1) << "one commit for both";
    // The lock has to go before the store is opened again. Both values must then be there, so the
    // refused write may not be lost.
    ASSERT_TRUE(locker.Release());
    testing::internal::CaptureStderr();
    Preferences::Open(path);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(Preferences::ReadInt("Level", 0), 2);
    EXPECT_EQ(Preferences::ReadInt("MaxPassedLevel", 0), 1);
}

// Commits in a store's write-ahead log since it last started over: each
// commit ends in one frame that gives the database's size (zero elsewhere).
int CommitsInWal(const std::string& path) {
    std::ifstream in(path + "-wal", std::ios::binary);
    const std::vector<unsigned char> wal((std::istreambuf_iterator<char>(in)),
                                         std::istreambuf_iterator<char>());
    // Reads a big-endian number without a bounds check; callers make sure the bytes are there.
    auto u32 = [&](size_t at) {
        return static_cast<std::uint32_t>(wal[at]) << 24 | wal[at + 1] << 16 | wal[at + 2] << 8 |
               wal[at + 3];
    };
    // A missing log reads as empty and counts as no commits.
    if (wal.size() < 32) return 0;
    const std::uint32_t page = u32(8), salt1 = u32(16), salt2 = u32(20);
    int commits = 0;
    // Steps over the 32 byte header, then frame by frame: with 4096 byte pages, frames start at
    // 32, 4152 and 8272. A last frame that is cut short is not counted.
    for (size_t at = 32; at + 24 + page <= wal.size(); at += 24 + page) {
        // A frame whose salts differ from the header's is left from before the log started over,
        // so counting ends there.
        if (u32(at + 8) != salt1 || u32(at + 12) != salt2) break;
        if (u32(at + 4) != 0) ++commits;
    }
    return commits;
}

// The same, seen in the file as a killed process would leave it: one commit
// holds both, so there is no moment at which only one of them is stored.
TEST_F(LevelMgrTest, IncLevelAddsOneCommitToTheStoresLog) {
    const std::string path = testing_support::FreshPath("prefs.db");
    Preferences::Open(path);
    Make();
    // Puts a commit in the log first, so that a count of zero below can only mean the log isn't
    // being found. The store stays open throughout, because SQLite may remove the log on closing.
    Preferences::WriteInt("Level", 4);
    const int before = CommitsInWal(path);
    ASSERT_GT(before, 0) << "the store keeps a write-ahead log";
    lm->IncLevel();
    EXPECT_EQ(CommitsInWal(path) - before, 1);
}

// AddScore raises both scores to 50, and doubling touches only the level's, making it 100. Init
// clears the level score but keeps the total, which only InitScore resets here.
TEST_F(LevelMgrTest, ScoresMoveTogetherAndLevelScoreResetsPerLevel) {
    Make();
    lm->Init(3);
    lm->AddScore(50);
    lm->DoubleLevelScore();
    EXPECT_EQ(lm->GetLevelScore(), 100);
    EXPECT_EQ(lm->GetScore(), 50);
    lm->Init(2);
    EXPECT_EQ(lm->GetLevelScore(), 0);
    EXPECT_EQ(lm->GetScore(), 50);
    lm->InitScore();
    EXPECT_EQ(lm->GetScore(), 0);
}

TEST_F(LevelMgrTest, ProgressPointsCentredAndCurrentOneHighlighted) {
    Make();
    lm->Init(3);  // four points shown out of five
    lm->IncProgress();
    scene.Frame(0.016f);
    EXPECT_FALSE(lm->subLevelProgressPoints[0]->activeSelf());
    // Four points 100 apart, centred on zero. The spare one is hidden at the front of the list, so
    // the shown ones are indices 1 to 4.
    const float xs[] = {-150, -50, 50, 150};
    for (int i = 1; i < 5; ++i) {
        SceneObject* p = lm->subLevelProgressPoints[i];
        EXPECT_TRUE(p->activeSelf());
        EXPECT_FLOAT_EQ(p->transform()->localPosition().x, xs[i - 1]);
        // One IncProgress moves the highlight from index 1 to index 2; the point already passed is
        // as dim as those to come.
        EXPECT_FLOAT_EQ(p->GetComponent<Image>()->color.a, i == 2 ? 1.0f : 0.6f);
    }
}
