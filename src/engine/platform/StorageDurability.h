#pragma once
// Whether the browser keeps the saved progress when it clears storage to
// make room. The page asks once play has begun and reports here; the
// developer panel says what it got. Desktop runs keep their file: unknown.
namespace engine {

class StorageDurability {
public:
    enum class State {
        unknown = 0,      // not a browser, or nothing asked yet
        kept = 1,         // lasting storage granted
        refused = 2,      // the browser may clear it under pressure
        unavailable = 3,  // the browser has no such request
    };

    static State state() { return _state; }
    static void Set(State s) { _state = s; }

private:
    static inline State _state = State::unknown;
};

}  // namespace engine
