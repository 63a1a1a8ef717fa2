/*
 * Turns the command line into an Options value or an error text, and writes the help. One table of
 * flags drives both: ParseOptions looks up the name and runs that row's apply, which parses,
 * checks and stores the value, while HelpText prints the same rows. Once all arguments are read, a
 * second table finds flags that do not go together, and two last checks weigh several options
 * against each other. The first failure ends the parse, and what was stored before it stays in the
 * result, so callers should look at the error first.
 */
#include "session/Options.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <functional>

#include "game/LevelMgr.h"
#include "session/PanelOpener.h"
#include "session/SolverRegistry.h"
#include "storage/StoredValues.h"

namespace {

// One row of the flag table. The texts are raw pointers, so they must live as long as the table.
// apply returns false to refuse a value, and may have written it into the options by then.
struct Flag {
    const char* name;
    const char* arg;  // nullptr: takes no value
    const char* help;
    std::function<bool(Options&, const std::string&)> apply;
};

// Ranges of the numeric flags: a value outside is refused, never clamped.
constexpr int kMaxFrames = 100'000'000;  // about 19 days of frames at 60 a second
constexpr float kMaxAt = 3600.0f;        // an hour of game time before a screenshot
constexpr int kMaxSublevel = 2;          // three mazes a level (two on a boss level)
constexpr int kMinSize = 16, kMaxSize = 8192;

// The whole text must be a number: "12x", an empty text, a leading space or a plus sign all fail,
// and so does a number too large for an int, which from_chars reports through ec.
bool ParseInt(const std::string& s, int& out) {
    const char* end = s.data() + s.size();
    auto [p, ec] = std::from_chars(s.data(), end, out);
    return ec == std::errc() && p == end;
}

// The number is written to out before the range is checked, so a refused value still lands there.
// This does no harm in ParseOptions, which stops at the first refusal.
bool IntIn(const std::string& s, int& out, int min, int max) {
    return ParseInt(s, out) && out >= min && out <= max;
}

// Finite values only: "inf" and "nan" parse, but have no place on a timeline.
bool FloatIn(const std::string& s, float& out, float min, float max) {
    // As in ParseInt, nothing may be left over after the number. Exponents are read too, so "1e2"
    // is 100.
    const char* end = s.data() + s.size();
    auto [p, ec] = std::from_chars(s.data(), end, out);
    return ec == std::errc() && p == end && std::isfinite(out) && out >= min && out <= max;
}

// Splits at the first separator: "3-7" gives 3 and 7, while "-3-7" leaves an empty first half and
// is refused. The two numbers are not compared, so callers that want an ordered range check that
// themselves.
bool PairIn(const std::string& s, char sep, int& a, int& b, int min, int max) {
    const auto at = s.find(sep);
    return at != std::string::npos && IntIn(s.substr(0, at), a, min, max) &&
           IntIn(s.substr(at + 1), b, min, max);
}

// Flags that make no sense together; the first pair found is named.
struct Conflict {
    const char* first;
    const char* second;
    // True when the pair must be refused. In a row marked without, that means the first flag is
    // given and the second is not.
    std::function<bool(const Options&)> both;
    bool without = false;  // first is used only with second, and second is missing
};

bool Both(const std::string& a, const std::string& b) { return !a.empty() && !b.empty(); }

// The number flags tested here start at 1, so above 0 means given. The tests for a missing one ask
// for a negative number, so the default in Options must be negative, not 0. The rows are tried in
// table order, which decides the pair that is named when several clash.
const std::vector<Conflict>& Conflicts() {
    static const std::vector<Conflict> conflicts = {
        {"--scene", "--headless", [](const Options& o) { return !o.scene.empty() && o.headless; }},
        {"--show", "--headless", [](const Options& o) { return !o.show.empty() && o.headless; }},
        // Flags a mode would ignore without a word.
        {"--sweep", "--screenshot",
         [](const Options& o) { return o.sweepFrom > 0 && !o.screenshot.empty(); }},
        {"--sweep", "--headless", [](const Options& o) { return o.sweepFrom > 0 && o.headless; }},
        {"--sweep", "--fullscreen",
         [](const Options& o) { return o.sweepFrom > 0 && o.fullscreen; }},
        {"--sweep", "--prefs",
         [](const Options& o) { return o.sweepFrom > 0 && !o.prefs.empty(); }},
        {"--level", "--prefs", [](const Options& o) { return o.level > 0 && !o.prefs.empty(); }},
        {"--record", "--replay", [](const Options& o) { return Both(o.record, o.replay); }},
        {"--record", "--show", [](const Options& o) { return Both(o.record, o.show); }},
        {"--replay", "--show", [](const Options& o) { return Both(o.replay, o.show); }},
        {"--replay", "--cohort", [](const Options& o) { return !o.replay.empty() && o.cohort; }},
        {"--replay", "--level", [](const Options& o) { return !o.replay.empty() && o.level > 0; }},
        {"--replay", "--levels",
         [](const Options& o) { return !o.replay.empty() && o.levelFrom > 0; }},
        {"--replay", "--autoplay",
         [](const Options& o) { return !o.replay.empty() && o.autoplay; }},
        {"--sweep", "--record",
         [](const Options& o) { return o.sweepFrom > 0 && !o.record.empty(); }},
        {"--sweep", "--levels",
         [](const Options& o) { return o.sweepFrom > 0 && o.levelFrom > 0; }},
        // A flag that belongs to another mode and would do nothing here.
        {"--keep-replays", "--sweep",
         [](const Options& o) { return !o.keepReplays.empty() && o.sweepFrom < 0; }, true},
        {"--svg", "--draw-maze",
         [](const Options& o) { return !o.svg.empty() && o.drawMaze.empty(); }, true},
    };
    return conflicts;
}

// The text is kept in a static string because the flag table stores only the pointer; a local
// string would leave the help text dangling.
const char* SolverHelp() {
    static const std::string help = [] {
        std::string h = "solver of --level and --sweep:";
        // The comma is left out after the last solver, which is recognised by its address. This
        // works as long as Solvers() returns the same container on each call.
        for (const SolverInfo& s : Solvers())
            h += std::string(" ") + s.name + " (" + s.help + ")" +
                 (&s == &Solvers().back() ? "" : ",");
        return h;
    }();
    return help.c_str();
}

// Writes up to six significant digits without trailing zeros: 0.25 stays "0.25" and 540 becomes
// "540", both of which FloatIn can read back.
std::string Number(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
    return buf;
}

// Built on the first call and never changed, so ParseOptions can hold a pointer to a row. A
// switch's lambda returns the true it has just stored. In the lambdas with a comma, the part
// before it stores the value and the part after it is the verdict, so an empty path is stored but
// refused. The order of the rows is the order of the help.
const std::vector<Flag>& Flags() {
    static const std::vector<Flag> flags = {
        {"--help", nullptr, "list the flags and exit",
         [](Options& o, const std::string&) { return o.help = true; }},
        {"--headless", nullptr,
         "run without a window (the autoplay demo where there is no display)",
         [](Options& o, const std::string&) { return o.headless = true; }},
        {"--fullscreen", nullptr, "open the window full screen",
         [](Options& o, const std::string&) { return o.fullscreen = true; }},
        {"--mute", nullptr, "no sound this run (the sound switch keeps its saved choice)",
         [](Options& o, const std::string&) { return o.mute = true; }},
        {"--device", nullptr, "read touches (the phone path) instead of the desktop mouse",
         [](Options& o, const std::string&) { return o.device = true; }},
        {"--frames", "N", "stop after N frames (0 to 100000000)",
         [](Options& o, const std::string& v) { return IntIn(v, o.frames, 0, kMaxFrames); }},
        {"--autoplay", nullptr, "let the solver turn the maze",
         [](Options& o, const std::string&) { return o.autoplay = true; }},
        {"--levels", "A-B", "play levels A to B headless and report each (1 to 100000000)",
         [](Options& o, const std::string& v) {
             // Both ends count, and they may be equal: "5-5" is one level, while "7-3" is refused.
             return PairIn(v, '-', o.levelFrom, o.levelTo, 1, storage::kMaxLevel) &&
                    o.levelTo >= o.levelFrom;
         }},
        {"--level", "L", "play one maze of level L (1 to 100000000), with --sublevel",
         [](Options& o, const std::string& v) { return IntIn(v, o.level, 1, storage::kMaxLevel); }},
        {"--sublevel", "S", "sub-level of --level: 0 to 2 (0 or 1 on a boss level)",
         [](Options& o, const std::string& v) { return IntIn(v, o.sublevel, 0, kMaxSublevel); }},
        {"--cohort", "TEXT", "cohort text that switches features on (e.g. \"Follow Filled\")",
         [](Options& o, const std::string& v) { return (o.cohort = v), true; }},
        {"--prefs", "PATH", "saved-progress file (default: the user's data folder)",
         [](Options& o, const std::string& v) { return (o.prefs = v), !v.empty(); }},
        {"--screenshot", "FILE", "render offscreen, write a PNG at --at seconds and exit",
         [](Options& o, const std::string& v) { return (o.screenshot = v), !v.empty(); }},
        {"--at", "SECONDS", "game time of the screenshot, 0 to 3600 (default 2)",
         [](Options& o, const std::string& v) { return FloatIn(v, o.at, 0, kMaxAt); }},
        {"--scene", "NAME", "run another registered scene (RenderDemo: the renderer's test scene)",
         [](Options& o, const std::string& v) { return (o.scene = v), !v.empty(); }},
        {"--size", "WxH", "window or screenshot size, 16 to 8192 each way (default 540x960)",
         [](Options& o, const std::string& v) {
             // Width comes first and the separator is a small x: "540x960" is 540 wide and 960
             // high. Neither side has to be the larger, so there is no order check.
             return PairIn(v, 'x', o.width, o.height, kMinSize, kMaxSize);
         }},
        {"--draw-scale", "SHARE",
         "draw the 3D scene at this share of full resolution, 0.1 to 1 (default: lower while "
         "frames run long; pictures: 1); the interface stays sharp",
         [](Options& o, const std::string& v) { return FloatIn(v, o.drawScale, 0.1f, 1); }},
        {"--events", nullptr, "headless: print analytics events on stdout",
         [](Options& o, const std::string&) { return o.events = true; }},
        {"--ads", "ready|none", "whether simulated adverts are available",
         [](Options& o, const std::string& v) { return (o.ads = v), v == "ready" || v == "none"; }},
        {"--ad-outcome", "watched|closed", "headless: how a rewarded advert ends",
         [](Options& o, const std::string& v) {
             return (o.adOutcome = v), v == "watched" || v == "closed";
         }},
        {"--draw-maze", "MAZE",
         "draw a maze's build commands as SVG (LEVEL:SUBLEVEL or FAMILY:PARAMS)",
         [](Options& o, const std::string& v) { return (o.drawMaze = v), !v.empty(); }},
        {"--seed", "N", "seed of --draw-maze with explicit parameters",
         [](Options& o, const std::string& v) { return ParseInt(v, o.seed); }},
        {"--show", "SCREEN[:LEVEL]",
         "bring up a screen for pictures (start, play, finish, map, skins, settings, ...); "
         "in memory, from a copy of --prefs's store if named (never written); "
         "'list' prints the pictures of every screen",
         [](Options& o, const std::string& v) { return (o.show = v), PanelOpener::Knows(v); }},
        {"--sweep", "A-B", "play every sub-level of levels A to B with the solver and sum up",
         [](Options& o, const std::string& v) {
             // The same rule as for --levels: a range that runs backwards is refused.
             return PairIn(v, '-', o.sweepFrom, o.sweepTo, 1, storage::kMaxLevel) &&
                    o.sweepTo >= o.sweepFrom;
         }},
        {"--jobs", "N", "worker processes of --sweep, 1 to 256 (default 6)",
         [](Options& o, const std::string& v) { return IntIn(v, o.jobs, 1, 256); }},
        {"--limit", "SECONDS",
         "simulated seconds a maze of --sweep may take (default 300); its worker is ended after as "
         "many wall-clock seconds plus 10 (30 times as many with --solver search)",
         [](Options& o, const std::string& v) {
             // FloatIn lets its lower bound through, so a limit of zero needs a test of its own.
             return FloatIn(v, o.sweepLimit, 0, 36000) && o.sweepLimit > 0;
         }},
        {"--solver", "NAME", SolverHelp(),
         [](Options& o, const std::string& v) { return (o.solver = v), FindSolver(v) != nullptr; }},
        {"--reaction", "SECONDS",
         "--solver person: how long after a look it acts, 0 to 2 (default 0.25)",
         [](Options& o, const std::string& v) { return FloatIn(v, o.person.reaction, 0, 2); }},
        {"--finger-speed", "DEG/S",
         "--solver person: the fastest turn its drag asks, 30 to 3000 degrees a second (default "
         "540)",
         [](Options& o, const std::string& v) {
             return FloatIn(v, o.person.fingerSpeed, 30, 3000);
         }},
        {"--lifts", "A-B",
         "--solver person: lifts its finger for a tenth of a second every A to B seconds, 0 to "
         "600 (default 1-2; 0-0: never)",
         [](Options& o, const std::string& v) {
             // Read into locals first, so a refused pair leaves the stored limits untouched. Only
             // whole seconds are accepted.
             int a = 0, b = 0;
             // Zero is allowed only for both ends, where it means no lifts: "0-0" passes, while
             // "0-5" and "2-1" are refused.
             if (!PairIn(v, '-', a, b, 0, 600) || b < a || (a == 0) != (b == 0)) return false;
             o.person.liftFrom = static_cast<float>(a);
             o.person.liftTo = static_cast<float>(b);
             return true;
         }},
        {"--lift-seed", "N", "--solver person: seed of its lifts (default 1)",
         [](Options& o, const std::string& v) { return ParseInt(v, o.person.seed); }},
        {"--record", "FILE", "write a replay of this run (window, headless, --level) to FILE",
         [](Options& o, const std::string& v) { return (o.record = v), !v.empty(); }},
        {"--replay", "FILE",
         "play a replay back (in the window, --headless, or into --screenshot at --at)",
         [](Options& o, const std::string& v) { return (o.replay = v), !v.empty(); }},
        {"--hitches", "SECONDS",
         "window: stall a random frame now and then, up to SECONDS (0 to 1): a slow frame "
         "must change nothing",
         [](Options& o, const std::string& v) { return FloatIn(v, o.hitches, 0, 1); }},
        {"--keep-replays", "DIR", "--sweep: keep the replay of each maze in DIR",
         [](Options& o, const std::string& v) { return (o.keepReplays = v), !v.empty(); }},
        {"--svg", "FILE", "output of --draw-maze",
         [](Options& o, const std::string& v) { return (o.svg = v), !v.empty(); }},
    };
    return flags;
}

}  // namespace

// Turns the limits back into the flags that set them, in the form ParseOptions reads: lifts from 1
// to 2 seconds become "--lifts" and "1-2". The lift bounds must be whole numbers for that flag to
// accept them again. A new limit needs a row in the flag table and an entry here, or it is lost on
// the way.
std::vector<std::string> PersonArgs(const Options& o) {
    const PersonLimits& p = o.person;
    return {"--reaction",     Number(p.reaction),
            "--finger-speed", Number(p.fingerSpeed),
            "--lifts",        Number(p.liftFrom) + "-" + Number(p.liftTo),
            "--lift-seed",    std::to_string(p.seed)};
}

ParseResult ParseOptions(const std::vector<std::string>& args) {
    ParseResult r;
    for (size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i], value;
        bool inlineValue = false;
        // Splits at the first equals sign, so the value may contain more of them: "--prefs=a=b"
        // gives "a=b". An argument that does not start with two dashes is kept whole.
        if (auto eq = name.find('='); name.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = name.substr(eq + 1);
            name = name.substr(0, eq);
            // Recorded apart from the value because "--cohort=" gives an empty value, which is not
            // the same as giving none.
            inlineValue = true;
        }
        const Flag* flag = nullptr;
        // Names must match in full; shortened ones are not accepted.
        for (const Flag& f : Flags())
            if (name == f.name) flag = &f;
        if (!flag) {
            r.error = "unknown flag: " + args[i] + " (see --help)";
            return r;
        }
        if (flag->arg && !inlineValue) {
            if (i + 1 >= args.size()) {
                r.error = "flag " + name + " needs a value " + flag->arg;
                return r;
            }
            // The next argument is taken as it stands, even when it starts with a dash, which is
            // what lets "--seed -5" work. Moving i on keeps it from being read as a flag too.
            value = args[++i];
        } else if (!flag->arg && inlineValue) {
            r.error = "flag " + name + " takes no value";
            return r;
        }
        // A flag given twice keeps its last value. The error text uses flag->arg, which is null
        // for a flag without a value, so the apply of such a flag must return true, as those in
        // the table do.
        if (!flag->apply(r.options, value)) {
            r.error = "bad value for " + name + ": '" + value + "' (expected " + flag->arg +
                      ", see --help)";
            return r;
        }
    }
    // Checked only after the loop, so the order in which the flags were typed does not matter.
    for (const Conflict& c : Conflicts())
        if (c.both(r.options)) {
            r.error = std::string(c.first) +
                      (c.without ? " is used only with " : " cannot be used with ") + c.second;
            return r;
        }
    // The range of --sublevel lets 2 through because the level may not be known yet when it is
    // read. Here both are known, and 2 is refused on a boss level.
    if (r.options.level > 0 && LevelMgr::IsBoss(r.options.level) && r.options.sublevel > 1) {
        r.error = "bad value for --sublevel: a boss level has sub-levels 0 and 1";
        return r;
    }
    // A solver marked oneMazeOnly needs --level or --sweep to give it its mazes. A name that
    // FindSolver does not know skips the check.
    if (const SolverInfo* solver = FindSolver(r.options.solver);
        solver && solver->oneMazeOnly && r.options.level < 0 && r.options.sweepFrom < 0) {
        r.error = "--solver " + r.options.solver + " plays one maze (--level) or a sweep (--sweep)";
        return r;
    }
    return r;
}

std::string HelpText() {
    std::string out =
        "usage: mazegame [flags]\n\nTurn the maze with a finger (or the mouse, or the arrow keys)\n"
        "and pour every ball out.\n\nflags:\n";
    for (const Flag& f : Flags()) {
        std::string left = std::string("  ") + f.name + (f.arg ? std::string(" ") + f.arg : "");
        // Pads the left column to 28 characters so that the descriptions line up. The test keeps
        // resize from cutting a longer entry: "--ad-outcome watched|closed" with its indent takes
        // 29, so its description starts two columns further right.
        if (left.size() < 28) left.resize(28, ' ');
        out += left + " " + f.help + "\n";
    }
    out +=
        "\nA window run prints one line when it ends (Escape, the window closed, or --frames N\n"
        "reached):\n"
        "  window: N frames in T s, F fps, physics time P s, drawing scale S\n"
        "physics time below T: the game played in slow motion; drawing scale: the share of\n"
        "full resolution the scene was last drawn at.\n";
    return out;
}
