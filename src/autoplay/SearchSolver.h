#pragma once
// A solver that plays the real game ahead before it moves. Every 1.5 s of
// game time it tries a dozen ways to turn the maze for the next 1.5 s (the
// real-time solver's own, holding a tilt, a steady spin), each in a copy of
// the whole process made with fork() and followed by the real-time solver a
// few seconds further; the copies report how far their balls got, and the
// maze is turned the way of the best. The game is deterministic within a
// build, so what a copy saw is what the maze then does. Like the real-time
// solver it only produces turning deltas.
#include <functional>
#include <vector>

#include "autoplay/CorridorMap.h"
#include "autoplay/Solver.h"

class Maze;

class SearchSolver {
public:
    struct Game {
        // Plays one frame with this turning delta; false once the maze is done.
        std::function<bool(float delta)> step;
        // Whether the run was asked to stop.
        std::function<bool()> stopping;
        // Balls that went through a wall so far (the leak watch's count).
        std::function<int()> leaks;
    };
    // `jobs`: copies that may run at once.
    SearchSolver(Game game, int jobs) : _game(std::move(game)), _jobs(jobs < 1 ? 1 : jobs) {}

    void Reset(const Maze& maze);
    // The turning delta for this frame of `dt` seconds.
    float NextDelta(const Maze& maze, float dt);

    // How a maze stands, higher is better: how far its balls are from the
    // way out (all of them and the last few) and the share already out.
    float Score(const Maze& maze) const;
    int decisions() const { return _decisions; }
    // The candidate the last decision took (0: the real-time solver's own).
    size_t chosen() const { return _chosen; }
    // Whether the next decision looks further ahead than usual.
    bool lookingFar() const { return _lookFar; }
    // Where a plan of `offset` and `spin` leads the maze at a frame of it.
    static float PlanGoal(float anchor, float offset, float spin, int frame, float dt) {
        return anchor + offset + spin * dt * static_cast<float>(frame + 1);
    }

private:
    struct Candidate {
        bool realtime;  // the real-time solver's own turning
        float offset;   // degrees from the turn at the decision
        float spin;     // degrees a second
    };
    struct Copy {
        int pid = -1, fd = -1;
        size_t candidate = 0;
    };
    // What a copy reports: its score, and how many frames it played.
    struct Outcome {
        float score;
        int frames;
    };
    void Decide(const Maze& maze, float dt);
    std::vector<float> ScoreAll(const Maze& maze, float dt, float horizon);
    bool Launch(const Maze& maze, float dt, float horizon, size_t candidate, Copy& copy);
    [[noreturn]] void PlayAhead(const Maze& maze, float dt, float horizon, size_t candidate,
                                int fd);
    Outcome Play(const Maze& maze, float dt, float horizon, size_t candidate);
    float DeltaFor(const Candidate& c, int frame, const Maze& maze, float dt);
    void StopAll(std::vector<Copy>& copies);

    Game _game;
    int _jobs;
    CorridorMap _map;
    float _farthest = 0;  // the map's longest way out, for balls it shuts off
    Solver _realtime;
    std::vector<Candidate> _candidates;
    const Maze* _maze = nullptr;
    float _time = 0;           // game seconds since the maze started
    int _frame = 0;            // frames into the committed plan
    int _planFrames = 0;       // frames the committed plan lasts
    float _anchor = 0;         // the turn when the plan was chosen
    size_t _chosen = 0;        // the committed candidate
    float _lastBest = -1e30f;  // the best score the last decision foresaw
    bool _lookFar = false;
    int _decisions = 0;
    // Frames to the soonest drain a copy of this decision has found: a copy
    // that gets that far undrained can no longer win and stops.
    int _soonestDrain = 0;
};
