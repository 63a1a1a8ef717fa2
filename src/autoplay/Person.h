#pragma once
// A person-like player: it sees the maze only as the screen shows it (Look),
// acts on what it saw a reaction time ago, and turns the maze with one
// finger dragged round the screen's centre, no faster than a finger goes,
// lifting it now and then. Its plan is the real-time solver's, made on
// those late looks. It holds no reference to the game: a look in, a finger
// point out.
#include <deque>
#include <optional>
#include <random>

#include "autoplay/CorridorMap.h"
#include "autoplay/ScreenView.h"
#include "autoplay/Solver.h"
#include "engine/scene/Math.h"
#include "session/Options.h"

class Person {
public:
    explicit Person(const PersonLimits& limits);
    // Play starts: the maze's walls as seen.
    void Start(const CorridorMap& walls);
    // What the screen shows now.
    void See(const Look& look);
    // Whether a look at `now` is one it will act on: it makes up its mind
    // at fixed moments, each on what it saw a reaction before (looks in
    // between change nothing, and cost the game a drawing of its view).
    bool WantsLook(double now, float dt) const;
    // Where its finger touches the screen for the frame of dt seconds that
    // ends at game time `now`; nothing while the finger is up.
    std::optional<engine::Vec2> Finger(double now, float dt);

    // How far its finger sits from the screen's centre, in screen heights:
    // a wheel's grip, and the drag's gain (TouchListener) follows from it.
    static constexpr float kGrip = 0.25f;
    // How long a lift keeps the finger off the screen.
    static constexpr float kLift = 0.1f;

private:
    void Think(double now);
    engine::Vec2 Point() const;

    PersonLimits _limits;
    CorridorMap _walls;
    Solver _plan;
    Look _held;  // the look the plan is made on
    bool _started = false;
    std::deque<Look> _looks;   // seen, not yet acted on
    double _lastActedOn = -1;  // time of the look the plan was last made on
    double _nextThink = 0;     // when it next makes up its mind
    float _turn = 0;           // the maze's turn as last seen, unwrapped
    bool _planned = false;
    float _asked = 0;           // the turn its drags have asked so far
    float _angle = 1.5707964f;  // the finger's angle round the centre (0: straight up)
    engine::Vec2 _screen{0};
    std::mt19937 _random;
    double _nextLift = 0, _liftEnds = -1;
    bool _down = false;
    // A card that waits for an answer (the consent card's "OK") is answered
    // with a tap before anything else: down for a frame, then up.
    std::optional<engine::Vec2> _tap;
    int _tapFrames = 0;
};
