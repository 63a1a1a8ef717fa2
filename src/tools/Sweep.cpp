/*
 * Plays a range of mazes in child processes, one maze to a process and a limited number at a time,
 * and reports how they drained. The main loop takes mazes from a queue, starts workers, and
 * gathers what they print through pipes. A worker is finished when its pipe ends or its wall-clock
 * limit passes; it is then reaped and its result line parsed. A worker that fails becomes a
 * crashed result and the sweep goes on. Results are tallied as they arrive, so the summary needs
 * no list of them.
 */
#include "tools/Sweep.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <regex>

#include "game/LevelMgr.h"
#include "maze/LevelShape.h"
#include "session/ChildProcess.h"
#include "session/Options.h"
#include "session/SolverRegistry.h"
#include "session/StopSignal.h"

namespace {

struct Job {
    int level, sublevel;
};

using SteadyClock = std::chrono::steady_clock;

// Holds a process and a pipe end that must be given back through Finish or StopWorkers. A pid and
// fd of -1 mark a worker that never started.
struct Worker {
    pid_t pid = -1;
    int fd = -1;
    Job job{};
    std::string output;
    SteadyClock::time_point started;
    bool overTime = false;  // stopped at its wall-clock limit
};

// A worker plays its simulated seconds many times faster than real time;
// one that takes them in wall-clock time, plus this for its start-up, is
// stuck (or stopped) and is ended.
constexpr double kStartupSeconds = 10;
// How long workers asked to stop get before they are killed.
constexpr std::chrono::seconds kStopGrace{2};

std::string Seconds(double s) {
    if (s < 0) return "never";
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f s", s);
    return buf;
}

// The worker: this program itself, or the one the tests put in its place.
std::string WorkerProgram() {
    if (const char* w = std::getenv("MAZEGAME_SWEEP_WORKER"); w && *w) return w;
    char path[4096];
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) return "mazegame";
    // readlink writes no terminating zero; the buffer size passed above leaves a byte for it.
    path[n] = 0;
    return path;
}

Worker Start(const std::string& program, const Job& job, const Options& o) {
    // A simulated second has 60 frames, and the 0.5 rounds to the nearest: a limit of 0.99 s is
    // 59.4 frames and becomes 59.
    std::vector<std::string> args = {
        program,      "--headless",
        "--level",    std::to_string(job.level),
        "--sublevel", std::to_string(job.sublevel),
        "--frames",   std::to_string(static_cast<long>(o.sweepLimit * 60 + 0.5))};
    const SolverInfo* solver = FindSolver(o.solver);
    if (solver && o.solver != Solvers().front().name)
        args.insert(args.end(), {"--solver", o.solver});
    // A searching worker plays its copies one at a time: the workers
    // already fill the jobs.
    if (solver && solver->forks) args.insert(args.end(), {"--jobs", "1"});
    if (solver && solver->touch)
        for (std::string& a : PersonArgs(o)) args.push_back(std::move(a));
    if (o.cohort) {
        args.push_back("--cohort");
        args.push_back(*o.cohort);
    }
    if (!o.keepReplays.empty()) {
        args.push_back("--record");
        args.push_back(ReplayPath(o, job.level, job.sublevel));
    }
    Worker w;
    w.job = job;
    // A sweep that dies takes its workers with it.
    const ChildProcess child = StartChild(SIGTERM, true, [&args](int) {
        // execv reads the pointers up to the null at the end. They point into the strings of args,
        // which must therefore outlive the call.
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
    });
    // The worker is returned even so, with its job set, so that Finish can report the maze as one
    // that could not start.
    if (!child.started()) return w;
    w.pid = child.pid;
    w.fd = child.fd;
    w.started = SteadyClock::now();
    return w;
}

// Asks every worker to stop, kills those still running after kStopGrace,
// and reaps them all.
void StopWorkers(std::vector<Worker>& running) {
    // All are asked before any is waited for, so they share one grace period instead of each
    // adding its own.
    for (const Worker& w : running)
        if (w.pid > 0) kill(w.pid, SIGTERM);
    const auto giveUp = SteadyClock::now() + kStopGrace;
    for (Worker& w : running) {
        // waitpid gives 0 only while the worker still runs. An ended worker is reaped by the same
        // call, and an error ends the loop too.
        while (w.pid > 0 && waitpid(w.pid, nullptr, WNOHANG) == 0) {
            if (SteadyClock::now() >= giveUp) {
                kill(w.pid, SIGKILL);
                waitpid(w.pid, nullptr, 0);
                break;
            }
            usleep(10'000);
        }
        if (w.fd >= 0) close(w.fd);
    }
    running.clear();
}

// Waits for the process without a limit, so it is called only once the pipe has ended or the
// worker was killed. The order of the checks matters: a worker ended for its time would otherwise
// be reported as killed by a signal, and one that never started has a status of 0, which looks
// like success.
MazeResult Finish(Worker& w) {
    int status = 0;
    if (w.pid > 0) waitpid(w.pid, &status, 0);
    if (w.fd >= 0) close(w.fd);
    std::optional<MazeResult> parsed = ParseMazeLine(w.output);
    MazeResult r;
    r.level = w.job.level;
    r.sublevel = w.job.sublevel;
    if (w.pid <= 0) {
        r.crashed = true;
        r.why = "could not start";
    } else if (w.overTime) {
        r.crashed = true;
        r.why = "no result within its wall-clock limit, ended";
    } else if (WIFSIGNALED(status)) {
        r.crashed = true;
        r.why = std::string("killed by signal ") + std::to_string(WTERMSIG(status));
    } else if (WEXITSTATUS(status) != 0) {
        r.crashed = true;
        r.why = "exit status " + std::to_string(WEXITSTATUS(status));
    } else if (!parsed || parsed->level != r.level || parsed->sublevel != r.sublevel) {
        r.crashed = true;
        r.why = "no result line";
    } else {
        r = *parsed;
    }
    return r;
}

// A replay is a maze's proof; one in which a ball went through a wall
// proves nothing and is set aside under another name.
void SetAsideLeakedProof(const Options& o, const MazeResult& r) {
    if (r.crashed || r.leaked == 0) return;
    const std::string path = ReplayPath(o, r.level, r.sublevel);
    std::error_code ignored;
    // The 7 characters cut off are ".replay", so ReplayPath must keep that ending: "12-0.replay"
    // becomes "12-0.leaked.replay". A failed rename is passed over.
    std::filesystem::rename(path, path.substr(0, path.size() - 7) + ".leaked.replay", ignored);
}

}  // namespace

MazeQueue::MazeQueue(int from, int to) : _from(from), _to(to) {
    // Boss levels are handed out first. If the range has none, as with 5 to 7, the queue begins
    // with the ordinary levels.
    _level = FirstBoss();
    if (_level > _to) StartOrdinary();
}

// Rounds up to a multiple of ten: 10 stays 10 and 11 gives 20.
int MazeQueue::FirstBoss() const { return (_from + 9) / 10 * 10; }

void MazeQueue::StartOrdinary() {
    _bosses = false;
    _level = _from;
    if (LevelMgr::IsBoss(_level)) ++_level;
}

long long MazeQueue::total() const {
    // Widened before subtracting, so a huge range does not overflow. For levels 5 to 25 there are
    // 21 levels, 2 of them bosses (10 and 20). Levels 10 and 1 speak for their whole kind, so the
    // total matches Next only while every level of a kind has the same number of sublevels.
    const long long levels = static_cast<long long>(_to) - _from + 1;
    const long long bosses = _to >= FirstBoss() ? (_to - FirstBoss()) / 10 + 1 : 0;
    return bosses * LevelShape::Of(10).subLevelsCnt +
           (levels - bosses) * LevelShape::Of(1).subLevelsCnt;
}

// Hands out the current maze and moves on, so the queue must not be empty. The sublevels of a
// level come in a row. For levels 9 to 11 the order is 10, then 9, then 11, as the ordinary pass
// steps over bosses.
MazeQueue::Maze MazeQueue::Next() {
    const Maze m{_level, _sublevel};
    if (++_sublevel < LevelShape::Of(_level).subLevelsCnt) return m;
    _sublevel = 0;
    if (_bosses) {
        _level += 10;
        if (_level > _to) StartOrdinary();
    } else if (++_level <= _to && LevelMgr::IsBoss(_level)) {
        ++_level;
    }
    return m;
}

double WorkerWallLimit(const Options& o) {
    const SolverInfo* solver = FindSolver(o.solver);
    // A limit of 300 s with a factor of 1 gives 310 s. An unknown solver counts as factor 1.
    return o.sweepLimit * (solver ? solver->wallFactor : 1) + kStartupSeconds;
}

std::string ReplayPath(const Options& o, int level, int sublevel) {
    return o.keepReplays + "/" + std::to_string(level) + "-" + std::to_string(sublevel) + ".replay";
}

std::optional<MazeResult> ParseMazeLine(const std::string& output) {
    static const std::regex line(
        "maze level=([0-9]+) sublevel=([0-9]+) balls=([0-9]+) out=([0-9]+) "
        "seconds=([0-9.]+) score=[0-9]+ leaked=([0-9]+)");
    std::smatch m;
    // A search rather than a full match, so the worker may print other text around the line. The
    // score must be there but is not kept.
    if (!std::regex_search(output, m, line)) return std::nullopt;
    MazeResult r;
    r.level = std::stoi(m[1]);
    r.sublevel = std::stoi(m[2]);
    r.balls = std::stoi(m[3]);
    r.out = std::stoi(m[4]);
    r.seconds = std::stod(m[5]);
    r.leaked = std::stoi(m[6]);
    return r;
}

bool DrainedWithin(const MazeResult& r, double seconds) {
    // Up to two balls left behind still count as drained: of 50 balls, 48 out is enough and 47 is
    // not.
    return !r.crashed && r.out >= r.balls - 2 && r.seconds <= seconds;
}

void SweepTally::Add(const MazeResult& r) {
    ++_s.mazes;
    _s.crashed += r.crashed;
    _s.leaks += r.leaked;
    _s.within60 += DrainedWithin(r, 60);
    _s.within120 += DrainedWithin(r, 120);
    _s.within300 += DrainedWithin(r, 300);
    const bool drained = DrainedWithin(r, std::numeric_limits<double>::infinity());
    _s.never += !drained;
    // A maze that crashed or did not drain counts with an endless time. It sorts last in the map
    // and so pulls the median up instead of dropping out of it.
    const double t = drained ? r.seconds : std::numeric_limits<double>::infinity();
    if (LevelMgr::IsBoss(r.level)) {
        ++_s.boss;
        _s.bossWithin180 += DrainedWithin(r, 180);
        ++_boss[t];
    } else {
        ++_s.nonBoss;
        _s.nonBossWithin60 += DrainedWithin(r, 60);
        ++_nonBoss[t];
    }
}

// The lower middle of the counted times; -1 when that is endless.
double SweepTally::Median(const std::map<double, long long>& times, long long n) {
    if (n == 0) return -1;
    // With times 10, 20, 20 and endless, n is 4 and k is 1. The single 10 lowers k to 0, which
    // falls within the two 20s, so the median is 20.
    long long k = (n - 1) / 2;
    for (const auto& [t, count] : times) {
        if (k < count) return std::isinf(t) ? -1 : t;
        k -= count;
    }
    return -1;
}

SweepSummary SweepTally::Summary() const {
    SweepSummary s = _s;
    s.medianBoss = Median(_boss, s.boss);
    s.medianNonBoss = Median(_nonBoss, s.nonBoss);
    return s;
}

SweepSummary Summarise(const std::vector<MazeResult>& results) {
    SweepTally tally;
    for (const MazeResult& r : results) tally.Add(r);
    return tally.Summary();
}

std::string FormatSummary(const SweepSummary& s) {
    char buf[512];
    std::snprintf(buf, sizeof buf,
                  "summary: mazes=%d drained within 60 s=%d, 120 s=%d, 300 s=%d, never=%d, "
                  "crashed=%d\n"
                  "summary: non-boss %d within 60 s of %d, median %s; boss %d within 180 s of "
                  "%d, median %s; leaks=%d\n",
                  s.mazes, s.within60, s.within120, s.within300, s.never, s.crashed,
                  s.nonBossWithin60, s.nonBoss, Seconds(s.medianNonBoss).c_str(), s.bossWithin180,
                  s.boss, Seconds(s.medianBoss).c_str(), s.leaks);
    return buf;
}

std::string FormatResult(const MazeResult& r) {
    char buf[256];
    if (r.crashed)
        std::snprintf(buf, sizeof buf, "level %3d sublevel %d crashed (%s)", r.level, r.sublevel,
                      r.why.c_str());
    else
        std::snprintf(buf, sizeof buf,
                      "level %3d sublevel %d balls=%3d out=%3d leaked=%d seconds=%5.1f%s", r.level,
                      r.sublevel, r.balls, r.out, r.leaked, r.seconds,
                      DrainedWithin(r, 1e9) ? "" : " not drained");
    return buf;
}

int RunSweep(const Options& o) {
    std::error_code made;
    // create_directories also returns false when the directory is already there, so only a false
    // with an error code is a failure.
    if (!o.keepReplays.empty() && !std::filesystem::create_directories(o.keepReplays, made) &&
        made) {
        std::fprintf(stderr, "mazegame: --keep-replays: cannot make %s\n", o.keepReplays.c_str());
        return 2;
    }
    MazeQueue queue(o.sweepFrom, o.sweepTo);
    const long long total = queue.total();
    const std::string program = WorkerProgram();
    const auto t0 = std::chrono::steady_clock::now();
    const bool tty = isatty(STDERR_FILENO);
    std::vector<Worker> running;
    SweepTally tally;
    long long finished = 0;
    std::vector<char> buf(4096);
    const auto wallLimit = std::chrono::duration<double>(WorkerWallLimit(o));
    // Writing to a closed pipe then returns an error instead of ending the sweep at once.
    signal(SIGPIPE, SIG_IGN);
    while (!queue.empty() || !running.empty()) {
        // Checked on every turn, and poll waits 200 ms at the longest, so a stop request is soon
        // seen. The exit status follows the shell's custom of 128 plus the signal.
        if (const int sig = StopRequested()) {
            std::fprintf(stderr, "\nsweep: stopped by signal %d, %zu workers ended\n", sig,
                         running.size());
            StopWorkers(running);
            return 128 + sig;
        }
        while (!queue.empty() && static_cast<int>(running.size()) < o.jobs) {
            const MazeQueue::Maze next = queue.Next();
            running.push_back(Start(program, {next.level, next.sublevel}, o));
        }
        // Built anew each turn so that fds[i] belongs to running[i]. poll passes over a negative
        // fd, which a worker that never started has.
        std::vector<pollfd> fds;
        for (const Worker& w : running) fds.push_back({w.fd, POLLIN, 0});
        // An interrupted poll is no failure: revents stay 0 as set above, and the next turn looks
        // for a stop request.
        if (poll(fds.data(), fds.size(), 200) < 0 && errno != EINTR) break;
        // Goes backwards, so erasing a worker moves only those already dealt with and the indices
        // still to come match fds.
        for (size_t i = running.size(); i-- > 0;) {
            Worker& w = running[i];
            bool done = w.fd < 0;
            if (!done && SteadyClock::now() - w.started > wallLimit) {
                kill(w.pid, SIGKILL);
                w.overTime = done = true;
            }
            if (!done && (fds[i].revents & (POLLIN | POLLHUP | POLLERR))) {
                // Takes one buffer's worth a turn. A hang-up alone does not finish the worker,
                // since output may still wait in the pipe; a read that returns nothing does.
                const ssize_t n = read(w.fd, buf.data(), buf.size());
                if (n > 0)
                    w.output.append(buf.data(), static_cast<size_t>(n));
                else
                    done = true;
            }
            if (!done) continue;
            // The result is a copy, taken before the erase, after which w no longer refers to this
            // worker.
            const MazeResult r = Finish(w);
            running.erase(running.begin() + static_cast<long>(i));
            tally.Add(r);
            ++finished;
            std::printf("%s\n", FormatResult(r).c_str());
            std::fflush(stdout);
            // By now the worker has been reaped, so it is no longer writing the replay.
            if (!o.keepReplays.empty()) SetAsideLeakedProof(o, r);
            const double wall =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
            if (tty || finished % 20 == 0 || finished == total)
                std::fprintf(stderr, "%ssweep: %lld of %lld mazes done, %zu running, %.0f s%s",
                             tty ? "\r" : "", finished, total, running.size(), wall,
                             tty ? "  " : "\n");
        }
    }
    if (tty) std::fprintf(stderr, "\n");
    const SweepSummary s = tally.Summary();
    std::fputs(FormatSummary(s).c_str(), stdout);
    // Mazes that merely failed to drain leave the status at 0; only crashes raise it.
    return s.crashed > 0 ? 1 : 0;
}
