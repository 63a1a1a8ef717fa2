/*
 * Makes a solver by name and lets it play the maze one frame at a time. Two kinds ask their
 * planner for a turning delta and hand it to the run's step; the third moves a finger in the
 * engine's input and then has the run play the frame. Each holds a reference to the MazeRun, so
 * the run must outlive the solver.
 */
#include "autoplay/MazeSolver.h"

#include <map>

#include "autoplay/Person.h"
#include "autoplay/ScreenView.h"
#include "autoplay/SearchSolver.h"
#include "autoplay/Solver.h"
#include "engine/input/Input.h"
#include "session/GameSession.h"
#include "session/Options.h"
#include "session/SolverRegistry.h"

namespace {

class RealtimePlay : public MazeSolver {
public:
    explicit RealtimePlay(MazeRun& run) : _run(run) { _solver.Reset(run.maze); }
    bool PlayFrame(float dt) override { return _run.step(_solver.NextDelta(_run.maze, dt)); }

private:
    MazeRun& _run;
    Solver _solver;
};

class SearchPlay : public MazeSolver {
public:
    explicit SearchPlay(MazeRun& run)
        : _run(run), _solver({run.step, run.stopping, run.leaks}, run.options.jobs) {}
    bool PlayFrame(float dt) override { return _run.step(_solver.NextDelta(_run.maze, dt)); }

private:
    MazeRun& _run;
    SearchSolver _solver;
};

// The person sees through the game's view of what it draws and touches the
// screen through the engine's input, as a finger would; the touch listener
// turns its drags into the maze's turns.
class PersonPlay : public MazeSolver {
public:
    explicit PersonPlay(MazeRun& run)
        : _run(run), _view(run.session.scene(), run.maze), _person(run.options.person) {
        _person.Start(_view.Walls());
    }
    ~PersonPlay() override {
        // A finger still down would otherwise stay pressed in the input after the solver is gone.
        if (_down) engine::Input::FingerUp(kFinger, _at);
    }
    bool PlayFrame(float dt) override {
        const double now = _run.session.clock().time();
        // The look must come before Finger, which may make its plan from it in this same frame.
        if (_person.WantsLook(now, dt)) _person.See(_view.See(now));
        const std::optional<engine::Vec2> finger = _person.Finger(now + dt, dt);
        // A finger that rests in place sends nothing, and one that lifts does so at its last
        // point, since Finger then gives none.
        if (finger && !_down)
            engine::Input::FingerDown(kFinger, *finger);
        else if (finger && *finger != _at)
            engine::Input::FingerMove(kFinger, *finger);
        else if (!finger && _down)
            engine::Input::FingerUp(kFinger, _at);
        _down = finger.has_value();
        if (finger) _at = *finger;
        return _run.frame();
    }

private:
    static constexpr std::int64_t kFinger = 1;
    MazeRun& _run;
    ScreenView _view;
    Person _person;
    bool _down = false;
    engine::Vec2 _at{0};
};

using Maker = std::unique_ptr<MazeSolver> (*)(MazeRun&);

template <class T>
std::unique_ptr<MazeSolver> Make(MazeRun& run) {
    return std::make_unique<T>(run);
}

const std::map<std::string, Maker>& Makers() {
    static const std::map<std::string, Maker> makers = {
        {"realtime", &Make<RealtimePlay>},
        {"search", &Make<SearchPlay>},
        {"person", &Make<PersonPlay>},
    };
    return makers;
}

}  // namespace

std::unique_ptr<MazeSolver> MakeSolver(const std::string& name, MazeRun& run) {
    // A name must be known to both the registry and the table here.
    if (!FindSolver(name)) return nullptr;
    const auto it = Makers().find(name);
    return it == Makers().end() ? nullptr : it->second(run);
}

bool EverySolverIsMade() {
    for (const SolverInfo& s : Solvers())
        if (!Makers().count(s.name)) return false;
    // With every registry name found above, equal sizes also rule out a maker the registry does
    // not list.
    return Makers().size() == Solvers().size();
}
