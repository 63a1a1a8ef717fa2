// Replays through the program itself: a one-maze run recorded and played
// back headless, refusals in one line, and the same play in another process
// whose memory is laid out differently.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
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
