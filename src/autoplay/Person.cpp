#include "autoplay/Person.h"

#include <algorithm>
#include <cmath>

#include "maze/TurnRules.h"

using engine::Vec2;

namespace {

// A person's eye settles on the scene about this often.
constexpr float kThink = 0.2f;

float Wrap(float degrees) { return engine::SignedDegrees(degrees); }

}  // namespace

Person::Person(const PersonLimits& limits)
    : _limits(limits), _random(static_cast<std::mt19937::result_type>(limits.seed)) {}

void Person::Start(const CorridorMap& walls) {
    _walls = walls;
    _started = true;
}

void Person::See(const Look& look) {
    _screen = look.screen;
    _looks.push_back(look);
}

bool Person::WantsLook(double now, float dt) const {
    // The moments it makes up its mind in [now, now + dt) shifted by its reaction.
    const double from = (now + _limits.reaction) / kThink;
    const double k = std::ceil(from - 1e-9);
    return k * kThink < now + _limits.reaction + dt - 1e-9;
}

void Person::Think(double now) {
    // The latest look at least a reaction old: what it has taken in by now.
    const Look* use = nullptr;
    while (!_looks.empty() && _looks.front().time <= now - _limits.reaction + 1e-9) {
        _held = std::move(_looks.front());
        _looks.pop_front();
        use = &_held;
    }
    if (!use || use->time <= _lastActedOn) return;
    for (const Look::Press& p : use->presses)
        if (p.caption == "OK" && _tapFrames == 0) {
            _tap = p.at;
            _tapFrames = 2;
        }
    const float turn = _planned ? _turn + Wrap(use->turn - _turn) : use->turn;
    std::vector<Vec2> balls;
    balls.reserve(use->balls.size());
    for (const Vec2 pixel : use->balls) balls.push_back(use->OnMaze(pixel));
    if (!_planned) {
        _plan.Reset(_walls, turn);
        _asked = turn;
    }
    _plan.PlanOn(balls, turn, _planned ? static_cast<float>(use->time - _lastActedOn) : 0);
    _turn = turn;
    _lastActedOn = use->time;
    _planned = true;
}

Vec2 Person::Point() const {
    const float r = kGrip * _screen.y;
    return {_screen.x * 0.5f + r * std::sin(_angle), _screen.y * 0.5f + r * std::cos(_angle)};
}

std::optional<Vec2> Person::Finger(double now, float dt) {
    if (!_started) return std::nullopt;
    while (_nextThink <= now + 1e-9) {
        Think(_nextThink);
        _nextThink += kThink;
    }
    if (_tapFrames > 0) {
        // The finger leaves the drag, touches the button and lifts.
        const bool wasDown = _down;
        _down = false;
        if (wasDown) return std::nullopt;
        --_tapFrames;
        return _tapFrames == 1 ? _tap : std::nullopt;
    }
    if (!_planned) return std::nullopt;
    const float goal = _plan.Goal(dt);
    // Lifts: the finger leaves the screen for a moment; it lands where it was,
    // and the landing itself turns nothing.
    if (_limits.liftTo > 0) {
        if (_nextLift <= 0)
            _nextLift = now + std::uniform_real_distribution<double>(_limits.liftFrom,
                                                                     _limits.liftTo)(_random);
        if (now >= _nextLift) {
            _liftEnds = now + kLift;
            _nextLift = _liftEnds + std::uniform_real_distribution<double>(_limits.liftFrom,
                                                                           _limits.liftTo)(_random);
        }
        if (now < _liftEnds) {
            _down = false;
            return std::nullopt;
        }
    }
    if (!_down) {
        _down = true;
        return Point();
    }
    // The drag's gain grows with the grip's distance from the centre.
    const float gain = kGrip * 2 * turn_rules::kRimGain + 1;
    const float step =
        std::clamp(goal - _asked, -_limits.fingerSpeed * dt, _limits.fingerSpeed * dt);
    // A drag of d radians round the centre asks d x gain x 90 degrees.
    _angle -= step / (turn_rules::kTurnGain * gain);
    _asked += step;
    return Point();
}
