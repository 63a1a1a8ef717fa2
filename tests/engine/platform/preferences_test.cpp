#include "engine/platform/Preferences.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "storage/LongValue.h"

using engine::Preferences;
namespace fs = std::filesystem;

namespace {

class PreferencesFile : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name keep test processes that run side by side apart;
        // remove_all clears what an earlier process with the same id may have left.
        dir = fs::temp_directory_path() /
              ("prefs-test-" + std::to_string(getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        path = (dir / "prefs.db").string();
    }
    void TearDown() override {
        Preferences::Close();
        fs::remove_all(dir);
    }
    fs::path dir;
    std::string path;
};

}  // namespace

TEST_F(PreferencesFile, WritesSurviveReopenAndAbsentKeysGiveDefaults) {
    Preferences::Open(path);
    EXPECT_EQ(Preferences::ReadInt("Level", 1), 1);
    Preferences::WriteInt("Level", 7);
    Preferences::WriteInt("Level", 8);
    Preferences::WriteInt("Neg", -5);
    Preferences::WriteText("cohort", "Follow Filled");
    Preferences::Close();
    Preferences::Open(path);
    EXPECT_EQ(Preferences::ReadInt("Level", 1), 8);
    EXPECT_EQ(Preferences::ReadInt("Neg", 0), -5);
    EXPECT_EQ(Preferences::ReadInt("level", 1), 1) << "keys are case-sensitive";
    EXPECT_EQ(Preferences::ReadText("cohort").value_or(""), "Follow Filled");
    EXPECT_FALSE(Preferences::ReadText("none").has_value());
    EXPECT_EQ(Preferences::FailedWrites(), 0);
}

TEST_F(PreferencesFile, GarbageFileIsMovedAsideAndGameStartsOnDefaults) {
    { std::ofstream(path) << "this is not a database, just some text that is long enough"; }
    testing::internal::CaptureStderr();
    Preferences::Open(path);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find(path), std::string::npos) << err;
    EXPECT_EQ(Preferences::ReadInt("Level", 1), 1);
    Preferences::WriteInt("Level", 3);
    Preferences::Close();
    int asideCount = 0;
    for (auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().find("prefs.db.bad-") == 0) {
            ++asideCount;
            std::ifstream in(e.path());
            std::string s((std::istreambuf_iterator<char>(in)), {});
            EXPECT_EQ(s.rfind("this is not a database", 0), 0u) << "kept, not deleted";
        }
    EXPECT_EQ(asideCount, 1);
    // The 3 went into a new database at the original path, so it must still be there after a
    // reopen.
    Preferences::Open(path);
    EXPECT_EQ(Preferences::ReadInt("Level", 1), 3);
}

TEST_F(PreferencesFile, UnwritableLocationFallsBackToMemory) {
    // A plain file stands where the path needs a folder. Unlike permission bits, this stops root
    // too.
    const std::string blocked = (dir / "file-not-dir").string();
    { std::ofstream(blocked) << "x"; }
    testing::internal::CaptureStderr();
    Preferences::Open(blocked + "/prefs.db");
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(err.empty());
    Preferences::WriteInt("Level", 4);
    EXPECT_EQ(Preferences::ReadInt("Level", 1), 4);
}

TEST_F(PreferencesFile, FailedWriteIsReportedAndPlayGoesOn) {
    Preferences::Open(path);
    Preferences::WriteInt("Level", 2);
    // A second connection holding the write lock makes our writes fail.
    const pid_t child = fork();
    if (child == 0) {
        // A connection of its own: the inherited one belongs to the parent.
        sqlite3* db = nullptr;
        sqlite3_open(path.c_str(), &db);
        // BEGIN IMMEDIATE takes the write lock at once, and as no COMMIT follows, the child holds
        // it for as long as it lives.
        sqlite3_exec(db, "BEGIN IMMEDIATE; INSERT INTO prefs VALUES('Other', 1);", nullptr, nullptr,
                     nullptr);
        sleep(30);
        // _exit skips the exit handlers and buffered output the child copied from the test
        // process.
        _exit(0);
    }
    // Gives the child 0.3 s to take the lock before the parent tries to write.
    usleep(300 * 1000);
    testing::internal::CaptureStderr();
    Preferences::WriteInt("Level", 5);
    const std::string err = testing::internal::GetCapturedStderr();
    // The system drops a dead process's file locks, so the store is free again before the fixture
    // closes it.
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    EXPECT_NE(err.find("write failed"), std::string::npos) << err;
    EXPECT_GE(Preferences::FailedWrites(), 1);
    EXPECT_EQ(Preferences::ReadInt("Level", 1), 5) << "the session keeps the value";
}

// A child writes in a loop, pausing now and then as a game does between
// frames (its WAL is copied back in the pauses), and reports each committed
// write through a pipe; it is killed at a random moment, often in the middle
// of a copy. Every reported write must be on disk, no 64-bit value may be
// half written, and nothing is moved aside.
TEST_F(PreferencesFile, KilledWriterLosesNoCommittedWrite) {
    std::mt19937 rng(1234);
    for (int round = 0; round < 24; ++round) {
        // Every other round on a new store, killed around its first copy back:
        // the one that brings the tables into the file.
        const bool fresh = round % 2 == 1;
        if (fresh)
            for (const char* ext : {"", "-wal", "-shm"}) fs::remove(path + ext);
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t child = fork();
        if (child == 0) {
            close(fds[0]);
            Preferences::Open(path);
            for (int i = 1;; ++i) {
                Preferences::WriteInt("Counter", i);
                // Both halves change on every write: low = i, high = -i.
                storage::WriteLong("Pair", storage::Combine(-i, i));
                if (write(fds[1], &i, sizeof i) != sizeof i) _exit(1);
                if (i % 8 == 0) usleep(1500);
            }
        }
        close(fds[1]);
        int last = 0, v;
        // Kill only once the writer is under way, however slow the machine.
        if (read(fds[0], &v, sizeof v) == sizeof v) last = v;
        while (fresh && last < 8 && read(fds[0], &v, sizeof v) == sizeof v) last = v;
        usleep(fresh ? std::uniform_int_distribution<int>(0, 4000)(rng)
                     : std::uniform_int_distribution<int>(2000, 60000)(rng));
        kill(child, SIGKILL);
        while (read(fds[0], &v, sizeof v) == sizeof v) last = v;
        close(fds[0]);
        waitpid(child, nullptr, 0);
        ASSERT_GT(last, 0);

        testing::internal::CaptureStderr();
        Preferences::Open(path);
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(said, "") << "round " << round;
        const int counter = Preferences::ReadInt("Counter", 0);
        EXPECT_GE(counter, last) << "round " << round;
        EXPECT_LE(counter, last + 1);
        const std::int64_t pair = storage::ReadLong("Pair", 0);
        const int low = storage::LowBits(pair), high = storage::HighBits(pair);
        EXPECT_EQ(high, -low) << "half-written pair in round " << round;
        EXPECT_GE(low, last);
        Preferences::Close();
    }
}

// With neither XDG_DATA_HOME nor HOME set, the store goes to the account's
// own home folder, never to wherever the game was started from.
TEST(PreferencesPath, WithoutHomeTheStoreIsInTheAccountsHomeFolder) {
    const std::string xdg = getenv("XDG_DATA_HOME") ? getenv("XDG_DATA_HOME") : "";
    const std::string home = getenv("HOME") ? getenv("HOME") : "";
    unsetenv("XDG_DATA_HOME");
    unsetenv("HOME");
    const std::string path = Preferences::DefaultPath();
    const passwd* user = getpwuid(getuid());
    ASSERT_NE(user, nullptr);
    EXPECT_EQ(path, std::string(user->pw_dir) + "/.local/share/mazegame/prefs.db");
    setenv("XDG_DATA_HOME", "relative/folder", 1);
    EXPECT_EQ(Preferences::DefaultPath(), path) << "a relative XDG_DATA_HOME is ignored";
    if (!xdg.empty())
        setenv("XDG_DATA_HOME", xdg.c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
    if (!home.empty()) setenv("HOME", home.c_str(), 1);
}
