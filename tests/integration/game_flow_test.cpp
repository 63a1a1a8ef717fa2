// The whole game headless: start-up on the map, levels played by the
// autopilot through the real flow, progress kept across processes and kills.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <random>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "autoplay/Autopilot.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/PublisherService.h"
#include "game/GameMgr.h"
#include "game/GameSystem.h"
#include "game/LevelMgr.h"
#include "maze/LevelShape.h"
#include "session/GameSession.h"
#include "storage/LongValue.h"

namespace fs = std::filesystem;
using engine::Preferences;

namespace {

std::string FreshStore(const std::string& name) {
    const fs::path dir = fs::temp_directory_path() / ("mazegame-it-" + std::to_string(getpid()));
    fs::create_directories(dir);
    const fs::path p = dir / name;
    for (const char* ext : {"", "-wal", "-shm"}) fs::remove(p.string() + ext);
    return p.string();
}

std::string RunGame(const std::string& args, int* status) {
    const std::string cmd = std::string(MAZEGAME_BIN) + " " + args + " 2>&1";
    FILE* pipe = popen(cmd.c_str(), "r");
    std::string out;
    std::array<char, 512> buf{};
    while (fgets(buf.data(), buf.size(), pipe)) out += buf.data();
    *status = pclose(pipe);
    return out;
}

struct Stored {
    int level, passed;
    std::int64_t best;
};

Stored Read(const std::string& path) {
    Preferences::Open(path);
    Stored s{Preferences::ReadInt("Level", 1), Preferences::ReadInt("MaxPassedLevel", 0),
             storage::ReadLong("BestScore", 0)};
    Preferences::Close();
    return s;
}

}  // namespace

TEST(GameFlow, StartsOnTheMapAndPlaysALevelThroughTheFinishMenu) {
    Preferences::Open(":memory:");
    engine::PublisherService::ResetForTests();
    GameSession session;
    session.Start();
    session.Frame(1 / 60.0f);
    ASSERT_EQ(session.gameSystem()->GetGameState(), GameState::map);
    Autopilot pilot(session);
    LevelReport report;
    pilot.onLevelDone = [&](const LevelReport& r) { report = r; };
    for (int i = 0; i < 60 * 300 && pilot.levelsDone() == 0; ++i) {
        pilot.Step(1 / 60.0f);
        session.Frame(1 / 60.0f);
    }
    ASSERT_EQ(pilot.levelsDone(), 1);
    EXPECT_EQ(report.level, 1);
    EXPECT_EQ(report.subLevels, 3);
    EXPECT_GE(report.score, 200) << "100 balls a maze at one point each, less a few left";
    EXPECT_EQ(session.gameSystem()->GetGameState(), GameState::finish);
    EXPECT_EQ(session.levelMgr()->GetLevel(), 2);
    EXPECT_EQ(Preferences::ReadInt("Level", 0), 2) << "stored before the finish menu";
    EXPECT_EQ(storage::ReadLong("BestScore", 0), report.bestScore);

    // On to the next level: its first maze is played, not taken for the
    // finished last one (a second takes a player's drain of it half way).
    for (int i = 0; i < 60 * 30 && session.gameSystem()->GetGameState() == GameState::finish; ++i) {
        pilot.Step(1 / 60.0f);
        session.Frame(1 / 60.0f);
    }
    ASSERT_NE(session.gameSystem()->GetGameState(), GameState::finish);
    for (int i = 0; i < 60; ++i) {
        pilot.Step(1 / 60.0f);
        session.Frame(1 / 60.0f);
    }
    EXPECT_EQ(session.levelMgr()->GetProgress(), 0);
    EXPECT_EQ(session.gameMgr()->curMaze(), 0);
    EXPECT_FALSE(session.gameMgr()->isInTransition());
    Preferences::Close();
}

TEST(GameFlow, ANewProcessResumesAtTheNextLevelWithTheBestScoreKept) {
    const std::string store = FreshStore("resume.db");
    int status = 0;
    const std::string first =
        RunGame("--headless --autoplay --levels 1-3 --prefs " + store, &status);
    ASSERT_EQ(status, 0) << first;
    for (int level = 1; level <= 3; ++level)
        EXPECT_NE(first.find("level " + std::to_string(level) + " (shown " +
                             std::to_string(101 - level) + ")"),
                  std::string::npos)
            << first;
    const Stored after = Read(store);
    EXPECT_EQ(after.level, 4);
    EXPECT_EQ(after.passed, 3);
    EXPECT_GT(after.best, 0);

    const std::string second =
        RunGame("--headless --autoplay --levels 4-4 --prefs " + store, &status);
    ASSERT_EQ(status, 0) << second;
    EXPECT_EQ(second.find("level 3 "), std::string::npos) << "no level is played twice";
    std::smatch m;
    ASSERT_TRUE(std::regex_search(second, m, std::regex("level 4 \\(shown 97\\).* best=([0-9]+)")))
        << second;
    EXPECT_GE(std::stoll(m[1]), after.best);
}

// Each round is killed at a random moment after it has finished a level of
// its own, however slow the machine: play always happens between kills.
TEST(GameFlow, AProcessKilledDuringPlayLosesNoPassedLevelAndNoBestScore) {
    const std::string store = FreshStore("killed.db");
    std::mt19937 rng(7);
    Stored last{1, 0, 0};
    for (int round = 0; round < 4; ++round) {
        int out[2];
        ASSERT_EQ(pipe(out), 0);
        const pid_t child = fork();
        if (child == 0) {
            dup2(out[1], STDOUT_FILENO);
            close(out[0]);
            close(out[1]);
            const std::string prefs = "--prefs=" + store;
            execl(MAZEGAME_BIN, MAZEGAME_BIN, "--headless", "--autoplay", "--levels", "1-40",
                  prefs.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        close(out[1]);
        FILE* lines = fdopen(out[0], "r");
        std::array<char, 512> buf{};
        bool levelDone = false;
        while (!levelDone && fgets(buf.data(), buf.size(), lines))
            levelDone = std::string(buf.data()).rfind("level ", 0) == 0;
        ASSERT_TRUE(levelDone) << "round " << round;
        usleep(std::uniform_int_distribution<int>(0, 1500)(rng) * 1000);
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        fclose(lines);
        const Stored now = Read(store);
        EXPECT_GT(now.level, last.level) << "round " << round;
        EXPECT_GE(now.passed, last.passed) << "round " << round;
        EXPECT_GE(now.best, last.best) << "round " << round;
        EXPECT_EQ(now.passed, now.level - 1)
            << "a passed level and the next level are stored together";
        last = now;
    }
    EXPECT_GT(last.best, 0);
}

// A fixed sample of mazes spanning the families (hand-made, rings, squares,
// hexagons, triangles) from the first levels to the last, and two boss
// mazes, each played alone by the solver in its own process, against the
// bars of a full sweep (mazegame --sweep 1-200): no ball passes through a
// wall, none takes five minutes, a boss maze drains within three, and every
// ball out scores as the level says. The ordinary mazes of the sample are
// held to 75 % within a minute and a median of 30 s at most, not yet to the
// 95 % and 20 s aimed at.
TEST(Solver, ASampleOfEveryFamilyDrainsAtAPlayersPace) {
    struct Sample {
        int level, sublevel;
    };
    const std::vector<Sample> mazes = {{3, 0},   {6, 1},   {9, 2},  {8, 1},  {13, 2},  {48, 0},
                                       {118, 1}, {173, 2}, {21, 0}, {71, 1}, {146, 2}, {35, 1},
                                       {95, 0},  {155, 2}, {12, 0}, {17, 1}, {64, 2},  {132, 1},
                                       {189, 0}, {77, 2},  {20, 0}, {120, 0}};
    // Half the cores at a time, so that the test takes as long on a busy
    // machine as on a free one with the cores it has.
    const size_t window = std::max(1u, std::thread::hardware_concurrency() / 2);
    std::vector<FILE*> runs(mazes.size(), nullptr);
    auto launch = [&](size_t k) {
        const std::string cmd = std::string(MAZEGAME_BIN) + " --headless --level " +
                                std::to_string(mazes[k].level) + " --sublevel " +
                                std::to_string(mazes[k].sublevel) + " --frames 18000 2>&1";
        runs[k] = popen(cmd.c_str(), "r");
    };
    for (size_t k = 0; k < std::min(window, mazes.size()); ++k) launch(k);
    std::vector<double> ordinary;
    int ordinaryWithinAMinute = 0;
    for (size_t k = 0; k < mazes.size(); ++k) {
        const int level = mazes[k].level;
        const bool boss = LevelShape::IsBoss(level);
        std::string out;
        std::array<char, 512> buf{};
        while (fgets(buf.data(), buf.size(), runs[k])) out += buf.data();
        ASSERT_EQ(pclose(runs[k]), 0) << out;
        if (k + window < mazes.size()) launch(k + window);
        SCOPED_TRACE(out);
        std::smatch m;
        ASSERT_TRUE(std::regex_search(out, m,
                                      std::regex("balls=([0-9]+) out=([0-9]+) seconds=([0-9.]+) "
                                                 "score=([0-9]+) leaked=([0-9]+)")));
        const int balls = std::stoi(m[1]), outCount = std::stoi(m[2]), score = std::stoi(m[4]);
        const double seconds = outCount >= balls - 2 ? std::stod(m[3]) : 1e9;
        EXPECT_EQ(std::stoi(m[5]), 0) << "balls through walls";
        EXPECT_LE(seconds, boss ? 180 : 300);
        if (!boss) {
            ordinary.push_back(seconds);
            ordinaryWithinAMinute += seconds <= 60;
        }
        // A ball out scores the level times the level's ball count over the
        // balls spawned (doubled above level 20, where half are spawned);
        // the last c <= 2 balls are credited at completion at the level
        // each (doubled likewise).
        const int count = 100 + 4 * ((level - 1) / 5) * 5;
        const int factor = LevelShape::Of(level).isPerfEnabled ? 2 : 1;
        const int perBall = factor * (level * count / balls);
        bool scored = false;
        for (int c = 0; c <= 2 && c <= outCount; ++c)
            scored = scored || score == perBall * (outCount - c) + factor * level * c;
        EXPECT_TRUE(scored) << "score " << score;
    }
    std::sort(ordinary.begin(), ordinary.end());
    EXPECT_GE(ordinaryWithinAMinute * 100, 75 * static_cast<int>(ordinary.size()));
    EXPECT_LE(ordinary[(ordinary.size() - 1) / 2], 30);
}
