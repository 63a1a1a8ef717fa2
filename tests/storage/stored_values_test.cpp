// Whatever a store holds, the game reads it inside the range it can play
// with, and the whole range plays: a level at the top of what the settings
// panel accepts or a store allows scores in 64 bits, and no stored count
// gives a level without balls.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>

#include "autoplay/Autopilot.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/PublisherService.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "game/GameMgr.h"
#include "game/LevelMgr.h"
#include "maze/Maze.h"
#include "progression/IncrementalFeature.h"
#include "progression/SaveSettingsButton.h"
#include "session/GameSession.h"
#include "session/PanelOpener.h"
#include "storage/LongValue.h"
#include "storage/StoredValues.h"

using engine::Preferences;
using storage::kMaxCount;
using storage::kMaxLevel;

// Writes a raw int under each key and reads it back through the storage function that owns the
// range, so the clamping is seen on the read side. Level is held to 1..kMaxLevel, the passed level
// to 0..kMaxLevel and the ball counts to 0..kMaxCount.
TEST(StoredValues, EachKeyReadsInsideItsRange) {
    struct Case {
        const char* key;
        int stored;
        // 64 bits wide, so that one table can hold readers whatever integer width they return.
        std::function<std::int64_t()> read;
        std::int64_t expected;
    };
    const auto level = [] { return storage::StoredLevel(); };
    const auto passed = [] { return storage::StoredMaxPassedLevel(); };
    const auto added = [] { return storage::StoredBallsAdded(); };
    const auto upgrades = [] { return storage::StoredBallsUpgrades(); };
    const auto offline = [] { return storage::StoredOfflineUpgrades(); };
    // The argument is the number of skins, so with 6 the valid ids are 0 to 5: a stored 6 reads as
    // 5 and -1 reads as 0.
    const auto skin = [] { return storage::StoredSelectedSkinId(6); };
    const std::vector<Case> cases = {
        {"Level", 7, level, 7},
        {"Level", 0, level, 1},
        {"Level", -4, level, 1},
        {"Level", INT_MIN, level, 1},
        {"Level", kMaxLevel, level, kMaxLevel},
        {"Level", INT_MAX, level, kMaxLevel},
        {"MaxPassedLevel", -1, passed, 0},
        {"MaxPassedLevel", INT_MAX, passed, kMaxLevel},
        {"BallsAdded", 40, added, 40},
        {"BallsAdded", -500, added, 0},
        {"BallsAdded", INT_MAX, added, kMaxCount},
        {"BallsCnt", -2, upgrades, 0},
        {"BallsCnt", INT_MAX, upgrades, kMaxCount},
        {"AdditionalOffline", INT_MIN, offline, 0},
        {"SelectedSkinId", 3, skin, 3},
        {"SelectedSkinId", -1, skin, 0},
        {"SelectedSkinId", 6, skin, 5},
    };
    for (const Case& c : cases) {
        // A new store for each row keeps a value written by an earlier row from being read by a
        // later one. The check below for an absent level relies on this too.
        Preferences::Open(":memory:");
        Preferences::WriteInt(c.key, c.stored);
        EXPECT_EQ(c.read(), c.expected) << c.key << " stored as " << c.stored;
        Preferences::Close();
    }
    Preferences::Open(":memory:");
    EXPECT_EQ(storage::StoredLevel(), 1) << "absent";
    EXPECT_EQ(storage::StoredSelectedSkinId(0), 0) << "no skins at all";
    storage::WriteLong("TotalMoney", -5);
    EXPECT_EQ(storage::StoredTotalMoney(), 0);
    // Eight billion does not fit in 32 bits (the top is 2147483647), so it comes back whole only
    // if both halves are stored and joined. The negative totals around it must read as 0.
    storage::WriteLong("TotalMoney", 8'000'000'000);
    EXPECT_EQ(storage::StoredTotalMoney(), 8'000'000'000) << "the 64-bit pair as stored";
    storage::WriteLong("BestScore", -1);
    EXPECT_EQ(storage::StoredBestScore(), 0);
    // The sum stops at the top instead of running past it. A negative count is added as it stands,
    // not raised to 0 first: -7 + 20 gives 13, where clamping first would give 20.
    EXPECT_EQ(storage::AddCount(kMaxCount, 20), kMaxCount);
    EXPECT_EQ(storage::AddCount(-7, 20), 13);
    Preferences::Close();
}

namespace {

constexpr float kFrame = 1.0f / 60;

// The game's own scene with what a store holds, optionally a level typed
// into the settings panel, played by the autopilot until the first ball scores.
struct Played {
    int level = 0, balls = 0;
    std::int64_t score = 0, best = 0, perBall = 0;
};

// Runs one session from store to first score and returns what was seen. The store callback must
// run after the publisher reset, since a row may reset the service again with a cohort of its own,
// and before the session is built, so that the session starts on those values.
Played Play(const std::function<void()>& store, const std::string& typedLevel) {
    Preferences::Open(":memory:");
    engine::PublisherService::ResetForTests();
    store();
    GameSession session;
    session.Start();
    session.Frame(kFrame);
    if (!typedLevel.empty()) {
        PanelOpener opener("settings");
        for (int f = 0; f < 10; ++f) {
            opener.Step(session);
            session.Frame(kFrame);
        }
        // The opener's result is not checked after its ten frames; finding the panel is the check.
        // The null test after the expectation lets the run go on and report instead of crashing.
        auto* panel = session.scene().FindObjectOfType<SaveSettingsButton>();
        EXPECT_NE(panel, nullptr);
        if (panel) {
            panel->levelInput->GetComponent<engine::InputField>()->SetText(typedLevel);
            panel->gameObject()->GetComponent<engine::Button>()->Click();
            session.Frame(kFrame);
        }
    }
    Autopilot pilot(session);
    Played p;
    const LevelMgr* lm = session.levelMgr();
    // Capped at 3600 frames, one simulated minute. If nothing scores by then the score stays 0 and
    // the caller's check fails, rather than the test hanging.
    for (int f = 0; f < 60 * 60 && lm->GetScore() == 0; ++f) {
        pilot.Step(kFrame);
        session.Frame(kFrame);
        // Keeps the first count that is not zero, so a later change in the maze's balls does not
        // alter the bound.
        if (const Maze* m = session.gameMgr()->CurrentMaze(); m && p.balls == 0)
            p.balls = m->ballsCnt();
    }
    session.Frame(kFrame);  // the best score follows on the next update
    p.level = lm->GetLevel();
    p.score = lm->GetScore();
    p.best = lm->GetBestScore();
    if (const Maze* m = session.gameMgr()->CurrentMaze(); m && m->ballsCnt() > 0) {
        // The level is widened before the multiplication, so the product is formed in 64 bits and
        // the bound itself cannot wrap as a 32-bit one would. The division comes last, to lose as
        // little as possible to rounding.
        const std::int64_t each =
            static_cast<std::int64_t>(p.level) * m->GetBallsCnt(p.level) / m->ballsCnt();
        // Above level 20 a ball is worth double. With equal counts, level 20 gives 20 a ball and
        // level 21 gives 42. Without a maze or balls perBall stays 0, and any positive score then
        // fails the upper bound.
        p.perBall = p.level > 20 ? 2 * each : each;
    }
    Preferences::Close();
    return p;
}

}  // namespace

TEST(StoredValues, TheWholeRangePlaysInTheGameFromTheStoreAndFromThePanel) {
    struct Case {
        const char* name;
        std::function<void()> store;
        std::string typed;  // into the settings panel's level field
        int level;          // the level played
    };
    // Rows with no typed text never open the panel. The two typed rows store nothing, so their
    // level can only come from the panel: 23171 is taken as typed, 100000 is cut to the panel's
    // own maximum.
    const std::vector<Case> cases = {
        {"stored level -4", [] { Preferences::WriteInt("Level", -4); }, "", 1},
        {"stored level 2^31-1", [] { Preferences::WriteInt("Level", INT_MAX); }, "", kMaxLevel},
        {"negative balls added",
         [] {
             Preferences::WriteInt("Level", 3);
             Preferences::WriteInt("BallsAdded", -1000);
         },
         "", 3},
        {"negative upgrades, idle income on",
         [] {
             engine::PublisherService::ResetForTests("Incremental");
             Preferences::WriteInt("Level", 2);
             Preferences::WriteInt("BallsCnt", -50);
         },
         "", 2},
        {"panel: level 23171", [] {}, "23171", 23171},
        {"panel: level 100000", [] {}, "100000", SaveSettingsButton::kMaxPanelLevel},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Played p = Play(c.store, c.typed);
        EXPECT_EQ(p.level, c.level);
        EXPECT_GT(p.balls, 0) << "a level always has balls to pour";
        // The first credit is positive and no more than the whole set of
        // balls is worth: a product that wrapped in 32 bits would be neither.
        EXPECT_GT(p.score, 0);
        EXPECT_LE(p.score, p.perBall * p.balls);
        // Holds only because Play runs one more frame after the first credit.
        EXPECT_GE(p.best, p.score);
    }
}
