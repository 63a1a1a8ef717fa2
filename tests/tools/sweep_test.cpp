// The sweep: reading a worker's result line, the summary of a table of
// mazes, and the program's answer to a bad range or a crashing worker.
#include "tools/Sweep.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "session/Options.h"

namespace {

// Runs the command through a shell with stderr folded into stdout, so a test sees both streams as
// one text. The exit code goes into status, or -1 when the process that popen started did not exit
// normally.
std::string RunCommand(const std::string& command, int* status) {
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    std::string out;
    char buf[512];
    while (fgets(buf, sizeof buf, pipe)) out += buf;
    // Reading to end of file comes first, so pclose only waits for the exit. It returns a raw wait
    // status, from which WEXITSTATUS means something only when WIFEXITED holds.
    const int raw = pclose(pipe);
    *status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return out;
}

// Builds one table row. The crashed flag keeps its default, so a crashed row has to set it
// afterwards.
MazeResult Result(int level, int sublevel, int balls, int out, double seconds, int leaked = 0) {
    MazeResult r;
    r.level = level;
    r.sublevel = sublevel;
    r.balls = balls;
    r.out = out;
    r.seconds = seconds;
    r.leaked = leaked;
    return r;
}

}  // namespace

TEST(Sweep, ReadsTheWorkersResultLineAmongItsOtherOutput) {
    struct Case {
        const char* output;
        bool found;
        int level, sublevel, balls, out, leaked;
        double seconds;
    };
    // The rows cover a result line after other output, one with no newline at the end, and one
    // without its leaked field, which must be refused rather than filled with a default.
    const Case cases[] = {
        {"start-up\nmaze level=12 sublevel=2 balls=140 out=139 seconds=17.5 score=1668 "
         "leaked=3\n",
         true, 12, 2, 140, 139, 3, 17.5},
        {"maze level=1 sublevel=0 balls=100 out=0 seconds=300.0 score=0 leaked=0", true, 1, 0, 100,
         0, 0, 300.0},
        {"maze level=1 sublevel=0 balls=100 out=0 seconds=300.0 score=0", false, 0, 0, 0, 0, 0, 0},
        {"Segmentation fault", false, 0, 0, 0, 0, 0, 0},
        {"", false, 0, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.output);
        const auto r = ParseMazeLine(c.output);
        // ASSERT ends the test on a mismatch, so the dereferences below never reach an empty
        // optional. Rows that expect no result leave through the continue.
        ASSERT_EQ(r.has_value(), c.found);
        if (!r) continue;
        EXPECT_EQ(r->level, c.level);
        EXPECT_EQ(r->sublevel, c.sublevel);
        EXPECT_EQ(r->balls, c.balls);
        EXPECT_EQ(r->out, c.out);
        EXPECT_EQ(r->leaked, c.leaked);
        EXPECT_DOUBLE_EQ(r->seconds, c.seconds);
    }
}

TEST(Sweep, SummaryCountsDrainsWithinEachLimitAndTakesMediansApart) {
    // With 0 balls and 0 out nothing is left in the maze and the time is 0 s, so only the flag can
    // keep this row out of the drained counts.
    MazeResult crashed = Result(3, 1, 0, 0, 0);
    crashed.crashed = true;
    const std::vector<MazeResult> table = {
        Result(1, 0, 100, 100, 10),       // drained
        Result(1, 1, 100, 98, 50, 2),     // two left: drained; two leaks
        Result(1, 2, 100, 97, 300),       // three left: never drained
        Result(2, 0, 100, 100, 90),       // within 120
        Result(2, 1, 100, 100, 250),      // within 300
        crashed,                          // a crash never drains
        Result(10, 0, 500, 500, 170),     // boss within 180
        Result(10, 1, 500, 499, 200, 1),  // boss, late
    };
    // The limits are cumulative and mix boss and other mazes: 10 and 50 fall within 60 s, 90 joins
    // them within 120 s, and 170, 200 and 250 within 300 s. The remaining two of the eight rows
    // are never.
    const SweepSummary s = Summarise(table);
    EXPECT_EQ(s.mazes, 8);
    EXPECT_EQ(s.crashed, 1);
    EXPECT_EQ(s.leaks, 3);
    EXPECT_EQ(s.within60, 2);
    EXPECT_EQ(s.within120, 3);
    EXPECT_EQ(s.within300, 6);
    EXPECT_EQ(s.never, 2);
    EXPECT_EQ(s.nonBoss, 6);
    EXPECT_EQ(s.nonBossWithin60, 2);
    EXPECT_EQ(s.boss, 2);
    EXPECT_EQ(s.bossWithin180, 1);
    // Non-boss: 10, 50, 90, 250, never, never: the lower middle is 90.
    EXPECT_DOUBLE_EQ(s.medianNonBoss, 90);
    // The boss times are 170 and 200, and again the lower of the middle pair is taken.
    EXPECT_DOUBLE_EQ(s.medianBoss, 170);
    // More than half never drained: no median.
    EXPECT_LT(
        Summarise({Result(1, 0, 100, 0, 300), Result(1, 1, 100, 0, 300), Result(1, 2, 100, 100, 5)})
            .medianNonBoss,
        0);
}

// Covers a reversed range, a start of zero, plain text and a missing end on either side. Status 2
// keeps these apart from status 1, which a sweep with crashed workers returns.
TEST(Sweep, ABadRangeExitsWithTwoAndOneLine) {
    for (const char* range : {"5-2", "0-3", "abc", "3-", "-4"}) {
        SCOPED_TRACE(range);
        int status = 0;
        const std::string out =
            RunCommand(std::string(MAZEGAME_BIN) + " --sweep " + range, &status);
        EXPECT_EQ(status, 2);
        EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;
    }
}

// A worker that dies on one maze and one that prints nothing: both are
// reported as crashed, every other maze still runs and the exit status says
// so.
TEST(Sweep, ACrashedWorkerIsReportedAndTheSweepGoesOn) {
    namespace fs = std::filesystem;
    // The process id in the name keeps test processes that run at the same time out of each
    // other's directory.
    const fs::path dir = fs::temp_directory_path() / ("sweep-test-" + std::to_string(getpid()));
    fs::create_directories(dir);
    const fs::path worker = dir / "worker.sh";
    {
        // The inner scope closes the stream, which flushes the script to disk before it is run. In
        // the script $3 is the level and $5 the sublevel, so 2:1 kills itself and 1:2 exits
        // normally without a word.
        std::ofstream w(worker);
        // Arguments: --headless --level L --sublevel S --frames N
        w << "#!/bin/sh\n"
             "case \"$3:$5\" in\n"
             "  2:1) kill -SEGV $$ ;;\n"
             "  1:2) exit 0 ;;\n"
             "esac\n"
             "echo \"maze level=$3 sublevel=$5 balls=100 out=100 seconds=4.0 score=100 "
             "leaked=0\"\n";
    }
    // A file made by ofstream has no execute permission, and the worker is started as a program.
    fs::permissions(worker, fs::perms::owner_all);
    int status = 0;
    // The variable is set as a prefix of the command, so it reaches the program and its workers
    // but not this test process. With three jobs the workers can overlap, so the checks below
    // search the whole output and assume no order.
    const std::string out = RunCommand("MAZEGAME_SWEEP_WORKER=" + worker.string() + " " +
                                           std::string(MAZEGAME_BIN) + " --sweep 1-2 --jobs 3",
                                       &status);
    EXPECT_EQ(status, 1) << out;
    EXPECT_NE(out.find("level   2 sublevel 1 crashed (killed by signal 11)"), std::string::npos)
        << out;
    EXPECT_NE(out.find("level   1 sublevel 2 crashed (no result line)"), std::string::npos) << out;
    for (const char* fine : {"level   1 sublevel 0 balls=100", "level   1 sublevel 1 balls=100",
                             "level   2 sublevel 0 balls=100", "level   2 sublevel 2 balls=100"})
        EXPECT_NE(out.find(fine), std::string::npos) << fine << "\n" << out;
    // Two levels of three sublevels make 6 mazes. Four drain at 4.0 s and count within every
    // limit; the two crashed ones count as never as well.
    EXPECT_NE(out.find("summary: mazes=6 drained within 60 s=4, 120 s=4, 300 s=4, never=2, "
                       "crashed=2"),
              std::string::npos)
        << out;
    // The checks above are EXPECTs, which carry on after a failure, so this clean-up is still
    // reached.
    fs::remove_all(dir);
}

namespace {

namespace fs = std::filesystem;

// A worker in the game's place: each one writes its process id to pids and
// then does what script says.
fs::path FakeWorker(const fs::path& dir, const std::string& script) {
    fs::create_directories(dir);
    const fs::path worker = dir / "worker.sh";
    std::ofstream(worker) << "#!/bin/sh\necho $$ >> " << (dir / "pids").string() << "\n" << script;
    fs::permissions(worker, fs::perms::owner_all);
    return worker;
}

std::vector<pid_t> Pids(const fs::path& dir) {
    std::vector<pid_t> pids;
    std::ifstream in(dir / "pids");
    for (pid_t p; in >> p;) pids.push_back(p);
    return pids;
}

}  // namespace

// SIGTERM or SIGINT to the sweep ends every worker it started, at once, and
// the sweep's status says which signal it was.
// A worker that does not heed the signal is killed after a moment's grace.
TEST(Sweep, AStopSignalEndsTheSweepAndEveryWorker) {
    struct Case {
        int sig;
        const char* worker;
    };
    const Case cases[] = {{SIGTERM, "exec sleep 600\n"},
                          {SIGINT, "exec sleep 600\n"},
                          {SIGTERM, "trap '' TERM\nwhile :; do sleep 1; done\n"}};
    for (const auto& [sig, script] : cases) {
        SCOPED_TRACE(script);
        const fs::path dir = fs::temp_directory_path() /
                             ("sweep-stop-" + std::to_string(getpid()) + "-" + std::to_string(sig));
        fs::remove_all(dir);
        const fs::path worker = FakeWorker(dir, script);
        const pid_t sweep = fork();
        if (sweep == 0) {
            setenv("MAZEGAME_SWEEP_WORKER", worker.c_str(), 1);
            freopen("/dev/null", "w", stdout);
            freopen("/dev/null", "w", stderr);
            execl(MAZEGAME_BIN, MAZEGAME_BIN, "--sweep", "1-2", "--jobs", "3",
                  static_cast<char*>(nullptr));
            _exit(127);
        }
        for (int i = 0; i < 500 && Pids(dir).size() < 3; ++i) usleep(10'000);
        ASSERT_EQ(Pids(dir).size(), 3u);
        const auto sent = std::chrono::steady_clock::now();
        kill(sweep, sig);
        int status = 0;
        // A sweep that hangs on its worker is ended here, and fails.
        while (waitpid(sweep, &status, WNOHANG) == 0 &&
               std::chrono::steady_clock::now() - sent < std::chrono::seconds(10))
            usleep(10'000);
        if (std::chrono::steady_clock::now() - sent >= std::chrono::seconds(10)) {
            kill(sweep, SIGKILL);
            waitpid(sweep, &status, 0);
            for (const pid_t p : Pids(dir)) kill(p, SIGKILL);
        }
        EXPECT_LT(std::chrono::steady_clock::now() - sent, std::chrono::seconds(5));
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 128 + sig);
        for (const pid_t p : Pids(dir)) EXPECT_NE(kill(p, 0), 0) << "worker " << p << " still runs";
        fs::remove_all(dir);
    }
}

// A worker that stops (here: stopped by a signal) is ended at its wall-clock
// limit and reported; the sweep finishes.
TEST(Sweep, AWorkerThatStallsIsEndedAtItsWallClockLimit) {
    const fs::path dir = fs::temp_directory_path() / ("sweep-stall-" + std::to_string(getpid()));
    fs::remove_all(dir);
    const fs::path worker =
        FakeWorker(dir,
                   "[ \"$3:$5\" = 1:1 ] && kill -STOP $$\n"
                   "echo \"maze level=$3 sublevel=$5 balls=100 out=100 seconds=4.0 score=100 "
                   "leaked=0\"\n");
    // A sweep without a limit waits for the stopped worker for good; its
    // output goes to a file, which a stopped worker does not hold open.
    const std::string log = (dir / "out.txt").string();
    const auto start = std::chrono::steady_clock::now();
    const int raw = std::system(("MAZEGAME_SWEEP_WORKER=" + worker.string() +
                                 " timeout -s KILL 60 " + std::string(MAZEGAME_BIN) +
                                 " --sweep 1-1 --jobs 3 --limit 0.5 >" + log + " 2>&1")
                                    .c_str());
    const int status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    std::ifstream in(log);
    const std::string out((std::istreambuf_iterator<char>(in)), {});
    for (const pid_t p : Pids(dir)) kill(p, SIGKILL);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
    EXPECT_EQ(status, 1) << out;
    EXPECT_NE(out.find("level   1 sublevel 1 crashed (no result within its wall-clock limit"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("summary: mazes=3"), std::string::npos) << out;
    fs::remove_all(dir);
}

// A searching worker plays every game second many times over and gets that
// many more wall-clock seconds; the others get the simulated time itself.
TEST(Sweep, AWorkersWallClockLimitFollowsItsSolver) {
    struct Case {
        const char* solver;
        float limit;
        double wall;
    };
    const Case cases[] = {
        {"realtime", 300, 310}, {"search", 300, 9010}, {"search", 0.5f, 25}, {"person", 300, 310}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.solver);
        Options o;
        o.solver = c.solver;
        o.sweepLimit = c.limit;
        EXPECT_DOUBLE_EQ(WorkerWallLimit(o), c.wall);
    }
}

// The mazes of a range come one at a time, bosses first, each once.
TEST(Sweep, TheQueueHoldsNoListOfItsMazes) {
    MazeQueue q(8, 21);
    std::vector<std::pair<int, int>> order;
    while (!q.empty()) {
        const MazeQueue::Maze m = q.Next();
        order.push_back({m.level, m.sublevel});
    }
    const std::vector<std::pair<int, int>> bosses = {{10, 0}, {10, 1}, {20, 0}, {20, 1}};
    ASSERT_EQ(static_cast<long long>(order.size()), MazeQueue(8, 21).total());
    const std::vector<std::pair<int, int>> first(order.begin(), order.begin() + 4);
    EXPECT_EQ(first, bosses);
    EXPECT_EQ(order[4], std::make_pair(8, 0));
    EXPECT_EQ(order.back(), std::make_pair(21, 2));
    EXPECT_EQ(order.size(), 4u + 12u * 3u);
    EXPECT_EQ(MazeQueue(1, 100000000).total(), 10000000LL * 2 + 90000000LL * 3);
}

// A range of a hundred million levels under a small memory limit plays its
// first mazes and stops on SIGTERM within two seconds.
TEST(Sweep, AHugeRangeRunsInLittleMemoryAndStopsAtOnce) {
    const fs::path dir = fs::temp_directory_path() / ("sweep-huge-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path log = dir / "out.txt";
    const pid_t sweep = fork();
    if (sweep == 0) {
        freopen(log.c_str(), "w", stdout);
        freopen("/dev/null", "w", stderr);
        execl("/bin/sh", "sh", "-c",
              (std::string("ulimit -v 1000000; exec ") + MAZEGAME_BIN +
               " --sweep 1-100000000 --jobs 2 --limit 3")
                  .c_str(),
              static_cast<char*>(nullptr));
        _exit(127);
    }
    const auto lines = [&log] {
        std::ifstream in(log);
        const std::string out((std::istreambuf_iterator<char>(in)), {});
        return out;
    };
    const auto start = std::chrono::steady_clock::now();
    const auto count = [&lines] {
        const std::string out = lines();
        return std::count(out.begin(), out.end(), '\n');
    };
    while (count() < 3 && std::chrono::steady_clock::now() - start < std::chrono::seconds(30))
        usleep(50'000);
    const std::string played = lines();
    const auto sent = std::chrono::steady_clock::now();
    kill(sweep, SIGTERM);
    int status = 0;
    while (waitpid(sweep, &status, WNOHANG) == 0 &&
           std::chrono::steady_clock::now() - sent < std::chrono::seconds(10))
        usleep(10'000);
    const auto took = std::chrono::steady_clock::now() - sent;
    if (took >= std::chrono::seconds(10)) {
        kill(sweep, SIGKILL);
        waitpid(sweep, &status, 0);
    }
    EXPECT_NE(played.find("level  10 sublevel"), std::string::npos) << played;
    EXPECT_EQ(played.find("crashed"), std::string::npos) << played;
    EXPECT_LT(took, std::chrono::seconds(2));
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 128 + SIGTERM);
    fs::remove_all(dir);
}
