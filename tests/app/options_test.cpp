// The command line: every numeric flag has a range, non-finite values and
// flags that make no sense together are refused with one line and status 2,
// and the run modes end cleanly (store closed) on SIGTERM and at the end.
#include "session/Options.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "support/StoreLocker.h"

namespace fs = std::filesystem;

namespace {

// Splits on whitespace only and knows no quoting, so an argument in the tables below can't contain
// a space. "--level 11 --sublevel 2" becomes four words, and the empty line becomes an empty list,
// which stands for a start without arguments.
std::vector<std::string> Split(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

// Must be called from inside a running test, because current_test_info() is null outside one. The
// process id and the test's name keep test processes running side by side apart. A second call in
// the same test gets the same path and so wipes what the first call's directory held.
fs::path FreshDir() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const fs::path dir =
        fs::temp_directory_path() / ("app-test-" + std::to_string(getpid()) + "-" + info->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

struct GameRun {
    int status;  // exit status, or 128 + signal
    std::string err;
};

// Runs the game with args (and an environment prefix), stdout discarded.
GameRun RunGame(const std::string& args, const fs::path& dir, const std::string& env = "") {
    // This file lands in the caller's directory and is overwritten by each run. Tests that count
    // directory entries therefore count a subfolder, not the directory itself.
    const std::string errFile = (dir / "stderr.txt").string();
    // env comes first on the command line, so it can be a variable assignment such as
    // XDG_DATA_HOME=... or a wrapper command such as timeout. The shell parses args unquoted, so
    // paths in it must be free of spaces and shell characters.
    const std::string cmd =
        env + " " + MAZEGAME_BIN + " " + args + " >/dev/null 2>" + errFile + " </dev/null";
    // system() returns a wait status, not an exit code. If the game dies of a signal, the shell
    // usually reports that as an exit with 128 + signal. If the shell itself was ended by it, the
    // second branch computes the same number, so SIGKILL reads as 137 either way.
    const int raw = std::system(cmd.c_str());
    GameRun r{WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw), ""};
    std::ifstream in(errFile);
    r.err.assign(std::istreambuf_iterator<char>(in), {});
    return r;
}

}  // namespace

// Calls the parser directly, without starting a process, so the long table stays cheap. What the
// shell user sees of such refusals is checked in the next test.
TEST(Flags, EveryNumericFlagHasARangeAndNonsenseTogetherIsRefused) {
    struct Case {
        const char* line;
        bool accepted;
    };
    // Most limits are tested from both sides: 100000000 frames pass and 100000001 don't. The range
    // of --sublevel depends on the level: 2 is refused at level 10 but accepted at level 11.
    // Values beyond int, such as --level 99999999999, must be refused, not wrapped into range.
    const std::vector<Case> cases = {
        {"", true},
        {"--frames 0", true},
        {"--frames 100000000", true},
        {"--frames -1", false},
        {"--frames 100000001", false},
        {"--frames 1e3", false},
        {"--at 0", true},
        {"--at 2.5", true},
        {"--at 3600", true},
        {"--at -0.01", false},
        {"--at 3600.5", false},
        {"--at 3e7", false},
        {"--at 1e30", false},
        {"--at inf", false},
        {"--at -inf", false},
        {"--at nan", false},
        {"--at infinity", false},
        {"--level 1", true},
        {"--level 100000000", true},
        {"--level 0", false},
        {"--level 100000001", false},
        {"--level 2147483647", false},
        {"--level 99999999999", false},
        {"--level 11 --sublevel 2", true},
        {"--level 1 --sublevel 20", false},
        {"--level 1 --sublevel -1", false},
        {"--level 10 --sublevel 1", true},
        {"--level 10 --sublevel 2", false},
        {"--levels 1-6", true},
        {"--levels 1-100000000", true},
        {"--levels 0-6", false},
        {"--levels 6-5", false},
        {"--levels 1-100000001", false},
        {"--levels 1-2147483647", false},
        {"--size 16x16", true},
        {"--size 8192x8192", true},
        {"--size 0x0", false},
        {"--size 15x960", false},
        {"--size 540x8193", false},
        {"--draw-scale 0.5", true},
        {"--draw-scale 1", true},
        {"--draw-scale 0.05", false},
        {"--draw-scale 1.5", false},
        {"--draw-scale nan", false},
        {"--seed -2147483648", true},
        {"--seed 2147483648", false},
        {"--scene RenderDemo", true},
        {"--scene nope --headless", false},
        {"--headless --scene RenderDemo", false},
        {"--show settings", true},
        {"--show settings --headless", false},
        {"--sweep 1-20 --jobs 4 --limit 60", true},
        {"--sweep 0-20", false},
        {"--sweep 1-2147483647", false},
        {"--jobs 0", false},
        {"--jobs 100000", false},
        {"--limit 0", false},
        {"--limit inf", false},
        {"--limit nan", false},
        {"--headless --autoplay --frames 600", true},
        {"--level 3 --solver search", true},
        {"--sweep 1-20 --solver search", true},
        {"--sweep 1-20 --solver realtime", true},
        {"--level 3 --solver guess", false},
        {"--headless --autoplay --solver search", false},
        {"--show map:5", true},
        {"--show map:100000000", true},
        {"--show map:abc", false},
        {"--show map:", false},
        {"--show map:0", false},
        {"--show map:-3", false},
        {"--show map:5x", false},
        {"--show map:2147483648", false},
        {"--show map:100000001", false},
        {"--sweep 1-2 --screenshot x.png", false},
        {"--sweep 1-2 --headless", false},
        {"--sweep 1-2 --fullscreen", false},
        {"--sweep 1-2 --prefs x.db", false},
        {"--level 3 --prefs x.db", false},
        {"--levels 1-3 --headless --prefs x.db", true},
        {"--sweep 1-2 --record r.replay", false},
        {"--sweep 1-2 --levels 1-2", false},
        {"--sweep 1-2 --keep-replays kept", true},
        {"--headless --levels 1-2 --keep-replays kept", false},
        {"--keep-replays kept", false},
        {"--draw-maze 3:0 --svg m.svg", true},
        {"--headless --svg m.svg", false},
        {"--svg m.svg", false},
    };
    for (const Case& c : cases) {
        const ParseResult r = ParseOptions(Split(c.line));
        // An empty error text is the parser's sign of success, so this compares two booleans: the
        // text is empty exactly when the case is marked accepted.
        EXPECT_EQ(r.error.empty(), c.accepted) << "'" << c.line << "': " << r.error;
        if (!c.accepted) {
            // The message may not bring a line break of its own, since the program is expected to
            // print a refusal as exactly one line.
            EXPECT_EQ(r.error.find('\n'), std::string::npos) << r.error;
            EXPECT_FALSE(r.error.empty());
        }
    }
}

// What the player meets from the shell: one line and status 2 for a bad
// command line or a --prefs that is no file, 1 for a picture not written.
TEST(Flags, TheGameRefusesWithOneLineAndTheRightStatus) {
    const fs::path dir = FreshDir();
    fs::create_directories(dir / "folder");
    // A witness file: after --prefs has been pointed at this folder, the entry count at the end of
    // the test shows that nothing was added beside it.
    std::ofstream(dir / "folder" / "player-file") << "kept";
    const fs::path device = dir / "device";
    // Making a device node usually needs privileges. Failure is remembered instead of asserted, so
    // that an ordinary user's run skips that single case and still checks the others.
    const bool haveDevice = mknod(device.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;
    struct Case {
        std::string args;
        int status;
        std::string said;  // in the one line printed
        bool needsDevice = false;
    };
    const std::string shot = " --screenshot " + (dir / "shot.png").string();
    // Asserted because without the FIFO its path would simply be free, and the screenshot case
    // would no longer test a special file.
    ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0644), 0);
    // Status 2 is for a request refused up front, status 1 for a picture that was accepted but
    // couldn't be written. /dev/full serves the latter: it can be opened, but writes to it fail as
    // on a full disk.
    const std::vector<Case> cases = {
        {"--at inf" + shot, 2, "--at"},
        {"--at 1e30" + shot, 2, "--at"},
        {"--at 3e7" + shot, 2, "--at"},
        {"--level 2147483647 --headless", 2, "--level"},
        {"--level 1 --sublevel 20 --headless", 2, "--sublevel"},
        {"--scene nope --headless", 2, "--scene"},
        {"--show settings --headless", 2, "--show"},
        {"--prefs " + (dir / "folder").string() + " --headless --frames 1", 2,
         (dir / "folder").string()},
        {"--prefs " + (dir / "new").string() + "/ --headless --frames 1", 2,
         (dir / "new").string()},
        {"--prefs " + device.string() + " --headless --frames 1", 2, device.string(), true},
        {"--scene RenderDemo --screenshot /dev/full --at 0.05 --size 64x64", 1, "/dev/full"},
        {"--scene RenderDemo --screenshot " + (dir / "fifo").string() + " --at 0.05 --size 64x64",
         1, (dir / "fifo").string()},
        {"--draw-maze 2147483647:0 --svg " + (dir / "m.svg").string(), 2, "--draw-maze"},
        {"--draw-maze 100000001:0 --svg " + (dir / "m.svg").string(), 2, "--draw-maze"},
        {"--draw-maze ring:1:3:-2147483648:0:0 --svg " + (dir / "m.svg").string(), 2,
         "--draw-maze"},
        {"--draw-maze hexa:1:-2147483648:1:1 --svg " + (dir / "m.svg").string(), 2, "--draw-maze"},
        {"--draw-maze square:4:2:8:2:0 --svg " + (dir / "m.svg").string(), 2, "--draw-maze"},
        {"--draw-maze 3:0 --svg /dev/full", 1, "/dev/full"},
        {"--sweep 1-2 --prefs " + (dir / "p.db").string(), 2, "--prefs"},
        {"--level 2 --prefs " + (dir / "p.db").string(), 2, "--prefs"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        if (c.needsDevice && !haveDevice) {
            std::cout << "no device node made here (mknod not permitted); case skipped\n";
            continue;
        }
        // A FIFO nobody reads once hung the game for good.
        const GameRun r = RunGame(c.args, dir, "timeout -s KILL 60");
        // A run that hangs is killed by timeout after 60 seconds and shows up here as 137, which
        // matches neither expected status.
        EXPECT_EQ(r.status, c.status) << r.err;
        EXPECT_NE(r.err.find(c.said), std::string::npos) << r.err;
        // Exactly one newline in all of stderr: an extra warning fails the case just as a missing
        // message does.
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
    EXPECT_FALSE(fs::exists(dir / "new")) << "a path ending in '/' creates nothing";
    // Refused commands must leave no trace: neither the screenshot nor the store they named may
    // have been created.
    EXPECT_FALSE(fs::exists(dir / "shot.png"));
    EXPECT_FALSE(fs::exists(dir / "p.db"));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir / "folder"), {}), 1);
}

// Every mode that prints a listing, a report or a table exits 1 when it
// could not be written in full.
TEST(Flags, OutputThatCannotBeWrittenExitsOne) {
    const fs::path dir = FreshDir();
    const std::vector<std::string> cases = {
        "--help",
        "--headless --level 3 --frames 2",
        "--headless --levels 1-1 --frames 2 --prefs " + (dir / "p.db").string(),
        "--sweep 1-1 --jobs 3",
    };
    const std::string worker = (dir / "worker.sh").string();
    std::ofstream(worker) << "#!/bin/sh\necho \"maze level=$3 sublevel=$5 balls=100 out=100 "
                             "seconds=4.0 score=100 leaked=0\"\n";
    // A file made by ofstream has no execute permission, and the script couldn't be started
    // without it.
    fs::permissions(worker, fs::perms::owner_all);
    for (const std::string& args : cases) {
        SCOPED_TRACE(args);
        const std::string err = (dir / "stderr.txt").string();
        // RunGame doesn't fit here because it sends stdout to /dev/null, where writes succeed.
        // This command sends it to /dev/full instead.
        const std::string cmd = "MAZEGAME_SWEEP_WORKER=" + worker + " " + MAZEGAME_BIN + " " +
                                args + " >/dev/full 2>" + err + " </dev/null";
        const int raw = std::system(cmd.c_str());
        ASSERT_TRUE(WIFEXITED(raw));
        EXPECT_EQ(WEXITSTATUS(raw), 1);
        std::ifstream in(err);
        const std::string said((std::istreambuf_iterator<char>(in)), {});
        EXPECT_NE(said.find("cannot write the output"), std::string::npos) << said;
    }
}

// A store path that comes from the environment and is no file: the game
// says so and plays in memory, touching nothing; its last line and status
// say that the session's progress was not saved.
TEST(Flags, AStorePathFromTheEnvironmentThatIsNoFilePlaysInMemory) {
    const fs::path dir = FreshDir();
    // Puts a directory exactly where the game looks for its store file. The same obstacle given
    // through --prefs is refused with status 2; coming from the environment it lets the run go on.
    fs::create_directories(dir / "mazegame" / "prefs.db");
    const GameRun r = RunGame("--headless --frames 30", dir, "XDG_DATA_HOME=" + dir.string());
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_NE(r.err.find((dir / "mazegame" / "prefs.db").string()), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("this session only"), std::string::npos) << r.err;
    // Starts the search before the final newline, so it finds the break in front of the last line.
    // For "a\nb\n" it starts at 2, finds 1, and the line begins at 2. With a single line the
    // result is npos, and adding 1 wraps to 0, the start of the text.
    const auto last = r.err.rfind('\n', r.err.size() - 2);
    // rfind with position 0 can match only at the very beginning, so a result of 0 means "starts
    // with".
    EXPECT_EQ(
        r.err.substr(last + 1).rfind("preferences: this session's progress could not be saved", 0),
        0u)
        << r.err;
    EXPECT_TRUE(fs::is_directory(dir / "mazegame" / "prefs.db"));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir / "mazegame"), {}), 1);
}

// A normal end and a SIGTERM both close the store: no WAL is left behind,
// and a long run stops within a frame or so of the signal.
TEST(Flags, ARunEndsCleanlyAtItsEndAndOnSigterm) {
    const fs::path dir = FreshDir();
    const std::string store = (dir / "prefs.db").string();
    const GameRun done = RunGame("--headless --frames 30 --prefs " + store, dir);
    EXPECT_EQ(done.status, 0) << done.err;
    EXPECT_TRUE(fs::exists(store));
    // SQLite removes the WAL when the last connection closes properly, so a leftover one betrays
    // an unclosed store. Its absence here also matters below, where its reappearance is the sign
    // that the child has opened the store.
    EXPECT_FALSE(fs::exists(store + "-wal"));

    struct Case {
        const char* name;
        std::vector<std::string> args;
    };
    const std::string shot = (dir / "late.png").string();
    const std::vector<Case> cases = {
        {"a whole night of autoplay", {"--headless", "--autoplay", "--prefs", store}},
        {"a screenshot an hour in",
         {"--screenshot", shot, "--at", "3600", "--autoplay", "--prefs", store}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Forks directly instead of using RunGame, so that the signal goes to the game and not to
        // a shell, and so that waitpid can tell an exit with 143 from death by SIGTERM.
        const pid_t child = fork();
        if (child == 0) {
            // The pointers refer to strings owned by c.args, which stay alive until execv replaces
            // the process. execv needs the null pointer at the end.
            std::vector<char*> argv{const_cast<char*>(MAZEGAME_BIN)};
            for (const std::string& a : c.args) argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            freopen("/dev/null", "w", stdout);
            execv(MAZEGAME_BIN, argv.data());
            // Reached only if execv fails. _exit ends the child at once, without running the exit
            // handlers it inherited from the test program.
            _exit(127);
        }
        // Well under way: the store is open once its WAL is there.
        for (int i = 0; i < 200 && !fs::exists(store + "-wal"); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        // The polling above gives up after 200 waits of 50 ms, about 10 seconds. This extra half
        // second lets the run get past opening the store before the signal arrives.
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        const auto sent = std::chrono::steady_clock::now();
        kill(child, SIGTERM);
        int status = 0;
        waitpid(child, &status, 0);
        const double took =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - sent).count();
        ASSERT_TRUE(WIFEXITED(status)) << "ended by the signal itself, not by the game";
        // 128 + 15 = 143, returned by the game as an ordinary exit status after it has handled the
        // signal.
        EXPECT_EQ(WEXITSTATUS(status), 128 + SIGTERM);
        EXPECT_LT(took, 5.0);
        EXPECT_FALSE(fs::exists(store + "-wal"));
        EXPECT_FALSE(fs::exists(shot));
    }
}

// Another program holds the store locked from before the run to after it:
// the run cannot save, and its last line and status say so, never that the
// progress will be saved later.
TEST(Flags, AStoreLockedPastTheEndOfARunEndsOnATrueLastLineAndStatusOne) {
    const fs::path dir = FreshDir();
    const std::string store = (dir / "prefs.db").string();
    // A first, clean run creates the database, so that the locker has an existing store to lock.
    ASSERT_EQ(RunGame("--headless --frames 10 --prefs " + store, dir).status, 0);
    // While this transaction is open, no other connection can write to the store. It is released
    // only after the second run has ended, so waiting or retrying can't help that run.
    testing_support::StoreLocker locker(store, "BEGIN EXCLUSIVE;");
    ASSERT_TRUE(locker.Held());
    const GameRun r = RunGame("--headless --levels 1-1 --frames 60 --prefs " + store, dir);
    ASSERT_TRUE(locker.Release());
    EXPECT_EQ(r.status, 1) << r.err;
    const auto last = r.err.rfind('\n', r.err.size() - 2);
    EXPECT_EQ(r.err.substr(last == std::string::npos ? 0 : last + 1)
                  .rfind("preferences: this session's progress could not be saved: " + store, 0),
              0u)
        << r.err;
}
