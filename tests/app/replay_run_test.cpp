// Replays through the program itself: a one-maze run recorded and played
// back headless, refusals in one line, and the same play in another process
// whose memory is laid out differently.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

#include "support/TempFile.h"

namespace {

struct GameOutput {
    int status;
    std::string out;
};

GameOutput RunGame(const std::string& args, const std::string& env = "") {
    const std::string cmd = env + " " + MAZEGAME_BIN + " " + args + " 2>&1 </dev/null";
    GameOutput r{0, ""};
    std::FILE* p = popen(cmd.c_str(), "r");
    char buf[512];
    while (p && std::fgets(buf, sizeof buf, p)) r.out += buf;
    const int raw = p ? pclose(p) : -1;
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
    return r;
}

std::string HashOf(const std::string& out) {
    std::smatch m;
    return std::regex_search(out, m, std::regex("hash=([0-9a-f]+)")) ? m[1].str() : "";
}

}  // namespace

TEST(ReplayRun, AOneMazeRunPlaysBackHeadlessAndRefusesWhatItCannotPlay) {
    const std::string file = testing_support::FreshPath("maze.replay");
    const GameOutput recorded = RunGame(
        "--headless --level 12 --sublevel 1 --frames 300 --cohort "
        "Corners --record " +
        file);
    ASSERT_EQ(recorded.status, 0) << recorded.out;
    const GameOutput played = RunGame("--headless --replay " + file);
    EXPECT_EQ(played.status, 0) << played.out;
    EXPECT_NE(played.out.find("5 of 5 checkpoints the same"), std::string::npos) << played.out;

    std::fstream damage(file, std::ios::in | std::ios::out | std::ios::binary);
    damage.seekp(200);
    damage.put('\x7f');
    damage.close();
    const GameOutput refused = RunGame("--headless --replay " + file);
    EXPECT_EQ(refused.status, 2);
    EXPECT_EQ(refused.out, "mazegame: --replay " + file + ": damaged replay file\n");
}

// Only a regular file is read as a replay or written as one: a folder, a
// device, a FIFO, a link or a file too big for any run is refused at once in
// one line with status 2, never waited on, never read into memory.
TEST(ReplayRun, OnlyARegularFileIsReadOrWrittenAsAReplay) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::path(testing_support::FreshPath("x")).parent_path();
    const std::string fifo = (dir / "fifo").string(), big = (dir / "big.replay").string();
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    fs::create_directories(dir / "folder");
    // 3 GB, sparse: nothing on the disk.
    std::ofstream(big).close();
    fs::resize_file(big, 3ull << 30);
    const std::string good = (dir / "good.replay").string();
    ASSERT_EQ(RunGame("--headless --level 3 --frames 30 --record " + good).status, 0);
    fs::create_symlink(good, dir / "link.replay");
    struct Case {
        std::string args;
        std::string said;
    };
    const std::vector<Case> cases = {
        {"--headless --replay " + (dir / "folder").string(), "is a folder"},
        {"--headless --replay /dev/zero", "special file"},
        {"--headless --replay " + fifo, "special file"},
        {"--headless --replay " + big, "too big for a replay"},
        {"--headless --replay " + (dir / "link.replay").string(), "is a link"},
        {"--headless --level 3 --frames 30 --record " + fifo, "special file"},
        {"--headless --level 3 --frames 30 --record " + (dir / "folder").string(), "is a folder"},
        {"--headless --levels 1-1 --frames 30 --prefs " + (dir / "p.db").string() + " --record " +
             fifo,
         "special file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const auto start = std::chrono::steady_clock::now();
        const GameOutput r = RunGame(c.args, "timeout -s KILL 20");
        const auto took = std::chrono::steady_clock::now() - start;
        EXPECT_EQ(r.status, 2) << r.out;
        EXPECT_NE(r.out.find(c.said), std::string::npos) << r.out;
        EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << r.out;
        EXPECT_LT(took, std::chrono::seconds(1));
    }
    EXPECT_TRUE(fs::is_fifo(fifo));
    EXPECT_TRUE(fs::is_empty(dir / "folder"));
    EXPECT_FALSE(fs::exists(dir / "p.db"));
}

// Addresses, heap contents and layout differ between the two processes of a
// pair (the allocator is told to fill and place memory otherwise); the game
// must not notice.
TEST(ReplayRun, CohortMazesPlayTheSameInTwoProcesses) {
    const char* cases[][2] = {
        {"Follow Filled Corners Backsides", "--level 38 --sublevel 2"},
        {"Follow Filled Corners Backsides", "--level 41 --sublevel 0"},
        {"Follow", "--level 14 --sublevel 1"},
        {"Filled", "--level 29 --sublevel 2"},
    };
    const std::string shaken =
        "MALLOC_PERTURB_=85 MALLOC_MMAP_THRESHOLD_=8192 MALLOC_TOP_PAD_=1234567 "
        "PADDING=xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx";
    for (const auto& c : cases) {
        const std::string args =
            std::string("--headless --frames 480 ") + c[1] + " --cohort \"" + c[0] + "\"";
        const GameOutput a = RunGame(args);
        const GameOutput b = RunGame(args, shaken);
        ASSERT_FALSE(HashOf(a.out).empty()) << a.out;
        EXPECT_EQ(a.out, b.out) << c[0] << " " << c[1];
    }
}

// A person's maze is a proof like any other: its finger on the touch path is
// kept in the replay and plays back the same, in another process too.
TEST(ReplayRun, APersonsMazePlaysBackFromItsFinger) {
    const std::string file = testing_support::FreshPath("person.replay");
    const GameOutput recorded = RunGame(
        "--headless --level 4 --sublevel 2 --frames 900 --solver person --lift-seed 5 --record " +
        file);
    ASSERT_EQ(recorded.status, 0) << recorded.out;
    ASSERT_NE(recorded.out.find("out=100"), std::string::npos) << recorded.out;
    const GameOutput played = RunGame("--headless --replay " + file);
    EXPECT_EQ(played.status, 0) << played.out;
    EXPECT_NE(played.out.find("checkpoints the same"), std::string::npos) << played.out;
    EXPECT_EQ(played.out.find("diverge"), std::string::npos) << played.out;
}
