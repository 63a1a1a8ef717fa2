#pragma once
// Command-line options of mazegame. Parse never exits; the caller decides.
#include <optional>
#include <string>
#include <vector>

// What a person-like player can do (--solver person).
struct PersonLimits {
    float reaction = 0.25f;          // seconds from a look to acting on it
    float fingerSpeed = 540;         // degrees a second its drag asks at most
    float liftFrom = 1, liftTo = 2;  // seconds between lifts of the finger (0: none)
    int seed = 1;                    // of the lifts
};

struct Options {
    bool help = false;
    bool headless = false;
    bool fullscreen = false;
    bool mute = false;  // silent for this run; the saved sound choice stays
    bool autoplay = false;
    bool events = false;
    bool device = false;  // touch path instead of the desktop mouse path
    int frames = -1;
    std::optional<std::string> cohort;
    std::string prefs;
    std::string screenshot;
    float at = 2.0f;
    int width = 540, height = 960;
    float drawScale = 0;  // share of full resolution for the 3D scene; 0: follows the frame times
    int levelFrom = -1, levelTo = -1;  // --levels A-B
    int level = -1, sublevel = 0;
    int sweepFrom = -1, sweepTo = -1;  // --sweep A-B
    int jobs = 6;
    float sweepLimit = 300;
    std::string solver = "realtime";  // a name of SolverRegistry
    PersonLimits person;
    std::string ads = "ready";
    std::string adOutcome = "watched";
    std::string drawMaze;
    int seed = 0;
    std::string svg;
    std::string scene;
    std::string record;       // replay file to write
    std::string replay;       // replay file to play back
    std::string keepReplays;  // --sweep: folder for the replay of each maze
    float hitches = 0;        // window: longest random stall of a frame (0: none)
    std::string show;  // a panel to open after start-up (pictures and checks)  // registered scene
                       // to run; empty: the game's scene
};

struct ParseResult {
    Options options;
    std::string error;  // empty when the command line was good
};

ParseResult ParseOptions(const std::vector<std::string>& args);
// The person's limits as flags, for a sweep's workers.
std::vector<std::string> PersonArgs(const Options& o);
std::string HelpText();
