#pragma once
// Plays a replay file back into a session: before each frame it feeds the
// recorded input and does the recorded actions and gives the frame's time;
// after it, it compares the balls with the next checkpoint.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "session/ReplayFile.h"

class GameSession;

class ReplayPlayer {
public:
    // Checks the whole body; false with a one-line reason when it is
    // damaged or the file was made by another build.
    bool Open(ReplayFile file, std::string& why);
    const ReplayHeader& header() const { return _file.header; }

    // Before the session is made: an in-memory store holding the header's
    // values, the cohort, the publisher's settings, the screen and the path
    // of the pointer.
    void ApplyHeader() const;
    // After the session is made, before Start.
    void PrepareSession(GameSession& session) const;

    // The next frame's time after feeding its input and actions, or nullopt
    // when the replay is over.
    std::optional<float> BeforeFrame(GameSession& session);
    // False from the first checkpoint that does not match on.
    bool AfterFrame(const GameSession& session);

    bool diverged() const { return _diverged; }
    bool finished() const { return _finished; }
    // One line: how far it went and whether every checkpoint matched.
    std::string Report(GameSession& session) const;

    // A recorded change of the screen's size (default: Screen::SetSize).
    std::function<void(int, int)> onScreen;

private:
    ReplayFile _file;
    std::size_t _pos = 0;
    float _dt = 0;
    std::uint64_t _frames = 0;
    int _checkpoint = 0, _checkpoints = 0;
    bool _diverged = false, _finished = false;
    std::uint64_t _totalFrames = 0;
};
