#pragma once
// Frame time, game time since start-up and the local date-time.
//
// The scene advances the clock once per frame with the frame's duration; a
// headless run passes a fixed duration so that a run is repeatable. Inside a
// fixed step deltaTime() is the fixed step.
#include <cstdint>
#include <optional>

namespace engine {

struct LocalDateTime {
    int year, month, day, hour, minute, second, millisecond;
};

class Clock {
public:
    // Longest frame the game logic is told about; a stall longer than this
    // (a debugger, a suspended tab) does not turn into one huge step.
    static constexpr float kMaxDeltaTime = 1.0f / 3.0f;

    float deltaTime() const { return _inFixedStep ? _fixedDelta : _deltaTime; }
    float unclampedDeltaTime() const { return _rawDelta; }
    double time() const { return _inFixedStep ? _fixedTime : _time; }
    double fixedTime() const { return _fixedTime; }
    std::uint64_t frameCount() const { return _frame; }

    // The frame time a display frame of dt seconds counts as (no NaN, no stall).
    static float FrameTime(float dt);
    void AdvanceFrame(float dt);
    // A tick of game logic (Scene::Tick): its frame time is the step and the
    // game time is the physics time, one clock for every rule.
    void BeginTick(float step) {
        _rawDelta = _deltaTime = step;
        _time = _fixedTime;
        _ticked = true;
        ++_frame;
    }
    void BeginFixedStep(float fixedDt) {
        _inFixedStep = true;
        _fixedDelta = fixedDt;
    }
    void EndFixedStep() {
        _fixedTime += _fixedDelta;
        if (_ticked) _time = _fixedTime;
        _inFixedStep = false;
    }

    // Milliseconds from 1970-01-01 00:00 to the local wall-clock reading,
    // with no conversion to universal time.
    double LocalMillisSinceEpoch() const;
    LocalDateTime LocalNow() const;
    // Tests and tools pin the local clock; nullopt returns to the real one.
    void SetLocalTimeOverride(std::optional<double> millis) { _localOverride = millis; }
    // A recorded or replayed game: the local clock starts at startMillis and
    // runs with the game time, so the game reads the same date in both.
    void RunLocalTimeWithGame(double startMillis) { _localStart = startMillis; }

    static double RealLocalMillisSinceEpoch();

private:
    float _deltaTime = 0;
    float _rawDelta = 0;
    float _fixedDelta = 0.02f;
    double _time = 0;
    double _fixedTime = 0;
    std::uint64_t _frame = 0;
    bool _inFixedStep = false;
    bool _ticked = false;
    std::optional<double> _localOverride;
    std::optional<double> _localStart;
};

}  // namespace engine
