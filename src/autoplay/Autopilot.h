#pragma once
// Plays the game as a player would, for headless runs and the demo: starts
// the level from the map, turns the maze with the solver's deltas, skips a
// sub-level that will not drain, and presses continue on the finish menu.
// It only presses what a player can press and sends turning deltas.
#include <cstdint>
#include <functional>
#include <string>

#include "autoplay/Solver.h"
#include "session/ReplayAction.h"

class GameSession;
class Maze;

struct LevelReport {
    int level = 0, displayLevel = 0, subLevels = 0, perfects = 0, skips = 0;
    std::int64_t score = 0, bestScore = 0;
    double seconds = 0;
};

class Autopilot {
public:
    explicit Autopilot(GameSession& session) : _session(session) {}
    // Seconds a sub-level may take before the skip offer is taken.
    float patience = 45;
    std::function<void(const LevelReport&)> onLevelDone;
    // Told of every action it takes (a replay keeps them).
    std::function<void(const ReplayAction&)> onAction;

    // Acts for this frame; call before GameSession::Frame.
    void Step(float dt);
    int levelsDone() const { return _levelsDone; }

private:
    void Play(float dt);
    void Do(ReplayAction action);
    void OnFinish();
    GameSession& _session;
    Solver _solver;
    const Maze* _maze = nullptr;
    int _mazeLevel = 0;
    float _mazeTime = 0;
    double _levelStart = 0;
    int _perfectsAtStart = 0;
    int _skips = 0;
    int _subLevels = 0;
    bool _reported = false;
    bool _pressed = false;
    int _levelsDone = 0;
};
