// A screen opened for a picture (--show) sets up what it needs (a level,
// money, a stale offline stamp) in a store of its own: the player's saved
// progress in the user's data folder is left as it was, unless --prefs names
// a store to use.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/platform/Preferences.h"
#include "progression/IncrementalFeature.h"
#include "storage/LongValue.h"
#include "storage/PrefKeys.h"
#include "support/TempFile.h"

namespace {

using engine::Preferences;

int RunGame(const std::string& dataHome, const std::string& args) {
    const std::string cmd = "XDG_DATA_HOME=" + dataHome + " SDL_VIDEODRIVER=offscreen " +
                            MAZEGAME_BIN + " " + args + " >/dev/null 2>&1";
    const int raw = std::system(cmd.c_str());
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

struct Saved {
    int level, offline;
    std::int64_t money;
};

// The store the game opens by default with XDG_DATA_HOME at home.
std::string DefaultStoreIn(const std::string& home) {
    setenv("XDG_DATA_HOME", home.c_str(), 1);
    return Preferences::DefaultPath();
}

Saved Read(const std::string& path) {
    Preferences::Open(path);
    Saved s{Preferences::ReadInt(keys::Level, -1),
            Preferences::ReadInt(IncrementalFeature::OfflineTimestamp, -1),
            storage::ReadLong(IncrementalFeature::TotalMoney, -1)};
    Preferences::Open(":memory:");
    return s;
}

TEST(ShowStore, PicturesNeverTouchThePlayersProgress) {
    const std::string shot = testing_support::FreshPath("shot.png");
    const std::string home = std::filesystem::path(shot).parent_path().string();
    const std::string store = DefaultStoreIn(home);
    std::filesystem::create_directories(std::filesystem::path(store).parent_path());
    Preferences::Open(store);
    Preferences::WriteInt(keys::Level, 7);
    Preferences::Open(":memory:");
    for (const char* screen : {"offline", "skins", "map:50", "settings"}) {
        SCOPED_TRACE(screen);
        ASSERT_EQ(
            RunGame(home, std::string("--show ") + screen + " --screenshot " + shot + " --at 0.3"),
            0);
        const Saved s = Read(store);
        EXPECT_EQ(s.level, 7);
        EXPECT_EQ(s.offline, -1);
        EXPECT_EQ(s.money, -1);
    }
}

// A named store is read, never written: the screens start from the
// player's progress, and whatever they set up for the picture stays in
// memory.
TEST(ShowStore, ANamedStoreIsReadAndNeverWritten) {
    const std::string shot = testing_support::FreshPath("shot.png");
    const std::string home = std::filesystem::path(shot).parent_path().string();
    const std::string named = home + "/named.db";
    Preferences::Open(named);
    Preferences::WriteInt(keys::Level, 40);
    Preferences::WriteInt(keys::MaxPassedLevel, 39);
    storage::WriteLong(IncrementalFeature::TotalMoney, 100);
    Preferences::Open(":memory:");
    for (const char* screen : {"map:5", "upgrades", "skins", "offline"}) {
        SCOPED_TRACE(screen);
        ASSERT_EQ(RunGame(home, std::string("--show ") + screen + " --prefs " + named +
                                    " --screenshot " + shot + " --at 0.3"),
                  0);
        const Saved s = Read(named);
        EXPECT_EQ(s.level, 40);
        EXPECT_EQ(s.money, 100);
        EXPECT_EQ(s.offline, -1);
        Preferences::Open(named);
        EXPECT_EQ(Preferences::ReadInt(keys::MaxPassedLevel, -1), 39);
        Preferences::Open(":memory:");
    }
    // Read as it lies: not even the side files of a WAL are made.
    for (const char* screen : {"map:5", "settings"}) {
        SCOPED_TRACE(screen);
        ASSERT_EQ(RunGame(home, std::string("--show ") + screen + " --prefs " + named +
                                    " --screenshot " + shot + " --at 0.3"),
                  0);
        EXPECT_FALSE(std::filesystem::exists(named + "-wal"));
        EXPECT_FALSE(std::filesystem::exists(named + "-shm"));
    }
    EXPECT_FALSE(std::filesystem::exists(DefaultStoreIn(home)));
    EXPECT_FALSE(std::filesystem::exists(home + "/mazegame/events.jsonl"));
}

}  // namespace
