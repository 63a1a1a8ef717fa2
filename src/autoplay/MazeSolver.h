#pragma once
// A solver that plays the lone maze of a one-maze run (--level, a sweep's
// worker), chosen by name from SolverRegistry.
#include <functional>
#include <memory>
#include <string>

struct Options;
class GameSession;
class Maze;

// What a solver may use of the run.
struct MazeRun {
    GameSession& session;
    Maze& maze;
    const Options& options;
    // Turns the maze by a delta, as a replay keeps it, and plays one frame;
    // false once the maze is done.
    std::function<bool(float delta)> step;
    // Plays one frame with no turn but what the finger's path gives.
    std::function<bool()> frame;
    std::function<bool()> stopping;
    std::function<int()> leaks;  // balls through a wall so far
};

class MazeSolver {
public:
    virtual ~MazeSolver() = default;
    // Plays one frame of dt seconds; false once the maze is done.
    virtual bool PlayFrame(float dt) = 0;
};

// nullptr for a name the registry does not know.
std::unique_ptr<MazeSolver> MakeSolver(const std::string& name, MazeRun& run);
// Whether every solver of the registry can be made (tests).
bool EverySolverIsMade();
