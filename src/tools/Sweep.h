#pragma once
// The sweep: every sub-level of a range of levels played by the solver, one
// maze per worker process (the game itself with --level/--sublevel), a line
// per maze as each finishes and a summary at the end.
#include <map>
#include <optional>
#include <string>
#include <vector>

struct Options;

struct MazeResult {
    int level = 0, sublevel = 0;
    int balls = 0, out = 0, leaked = 0;
    double seconds = 0;
    bool crashed = false;
    std::string why;  // what went wrong with a crashed worker
};

// The result line a worker prints ("maze level=.. sublevel=.. balls=.. out=..
// seconds=.. score=.. leaked=.."), found anywhere in its output.
std::optional<MazeResult> ParseMazeLine(const std::string& output);

// Drained: two balls or fewer left, within `seconds` of play.
bool DrainedWithin(const MazeResult& r, double seconds);

struct SweepSummary {
    int mazes = 0, crashed = 0, leaks = 0;
    int within60 = 0, within120 = 0, within300 = 0, never = 0;
    int boss = 0, bossWithin180 = 0;
    int nonBoss = 0, nonBossWithin60 = 0;
    // Median time to drain; a maze that never drained counts as endless
    // (a median of -1: more than half never drained).
    double medianBoss = -1, medianNonBoss = -1;
};

// The summary kept as results come, in room that does not grow with the
// number of mazes (times are counted by their tenth of a second).
class SweepTally {
public:
    void Add(const MazeResult& r);
    SweepSummary Summary() const;

private:
    static double Median(const std::map<double, long long>& times, long long n);
    SweepSummary _s;
    std::map<double, long long> _boss, _nonBoss;  // time (inf: never) -> mazes
};

SweepSummary Summarise(const std::vector<MazeResult>& results);

// The mazes of levels A-B in the order a sweep plays them, bosses first
// (they take longest: none is left alone at the end), made one at a time:
// a range of a hundred million levels holds no list of them.
class MazeQueue {
public:
    struct Maze {
        int level, sublevel;
    };
    MazeQueue(int from, int to);
    bool empty() const { return !_bosses && _level > _to; }
    Maze Next();
    long long total() const;

private:
    int FirstBoss() const;
    void StartOrdinary();
    int _from, _to;
    bool _bosses = true;
    int _level = 0, _sublevel = 0;
};

// Wall-clock seconds a worker may take before it is ended as stuck.
double WorkerWallLimit(const Options& o);
// Where --keep-replays keeps a maze's replay.
std::string ReplayPath(const Options& o, int level, int sublevel);
std::string FormatSummary(const SweepSummary& s);
// One line of the table.
std::string FormatResult(const MazeResult& r);

// --sweep A-B: returns 0 when every maze ran, 1 when a worker crashed or
// took longer than its wall-clock limit, and 128 + the signal on SIGTERM or
// SIGINT (its workers stopped first).
int RunSweep(const Options& o);
