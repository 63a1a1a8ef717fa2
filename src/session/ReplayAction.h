#pragma once
// What the solver does as a player would, outside the finger's path: turning
// deltas, the map's start, the consent banner and the presses of the skip and
// continue buttons. A replay keeps them and does them again.
#include <cstdint>

class GameSession;

struct ReplayAction {
    enum class Kind : std::uint8_t {
        delta,          // GameSystem::HandleDelta(value)
        mazeDelta,      // the lone maze of a one-maze run turns by value
        startLevel,     // the map's start
        answerPrivacy,  // the consent banner answered
        pressSkip,      // the skip-level button, if shown
        pressContinue,  // the finish menu's continue button, if shown
    };
    static constexpr std::uint8_t kKinds = 6;
    Kind kind = Kind::delta;
    float value = 0;
};

// Carries the action out on the session.
void Perform(GameSession& session, const ReplayAction& action);
