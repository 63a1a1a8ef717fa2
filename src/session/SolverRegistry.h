#pragma once
// The solvers a headless run can be told to use (--solver), what each needs
// and how long a sweep's worker may take with it. The autoplay layer makes
// them (MakeSolver); the options and the sweep only read this table.
#include <string>
#include <vector>

struct SolverInfo {
    const char* name;
    const char* help;
    // Wall-clock seconds a sweep's worker may take per simulated second: a
    // solver that plays ahead plays every game second many times over.
    double wallFactor;
    // Plays one maze (--level) or a sweep, never a whole session.
    bool oneMazeOnly;
    // Turns the maze with a finger through the touch path, not by deltas.
    bool touch;
    // Plays ahead in copies of itself: a sweep's worker gets one copy at a
    // time, as the workers already fill the jobs.
    bool forks;
};

const std::vector<SolverInfo>& Solvers();
// nullptr for an unknown name.
const SolverInfo* FindSolver(const std::string& name);
