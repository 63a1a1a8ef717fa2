#include "session/SolverRegistry.h"

const std::vector<SolverInfo>& Solvers() {
    static const std::vector<SolverInfo> solvers = {
        {"realtime", "the real-time one, the default and the demo's", 1, false, false, false},
        // About two dozen copies of every game second: 30 leaves room for a
        // loaded machine.
        {"search", "plays ahead in copies of the game", 30, true, false, true},
        {"person", "a person's pace: sees the screen, reacts late, drags a finger", 1, true, true,
         false},
    };
    return solvers;
}

const SolverInfo* FindSolver(const std::string& name) {
    for (const SolverInfo& s : Solvers())
        if (name == s.name) return &s;
    return nullptr;
}
