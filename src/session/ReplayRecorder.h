#pragma once
// Records a run as it is played: around each GameSession::Frame the driver
// calls BeforeFrame (the input fed and the actions done since the last
// frame, then the frame's time) and AfterFrame (a checkpoint now and then).
#include <cstdint>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "session/ReplayAction.h"
#include "session/ReplayFile.h"

class GameSession;
struct Options;

class ReplayRecorder {
public:
    static constexpr int kCheckpointFrames = 60;

    // The header of a run about to start with these options: the store's
    // values and the local clock as they are now.
    static ReplayHeader HeaderFor(const Options& o, int width, int height);

    // Before session.Start(): the session's local clock then runs with its
    // game time from the header's reading, as it will in the replay.
    ReplayRecorder(GameSession& session, ReplayHeader header);
    ~ReplayRecorder();
    ReplayRecorder(const ReplayRecorder&) = delete;
    ReplayRecorder& operator=(const ReplayRecorder&) = delete;

    void Action(const ReplayAction& a);
    void BeforeFrame(float dt);
    void AfterFrame();
    // The file so far, closed with the final hash.
    ReplayFile File() const;
    bool Save(const std::string& path, std::string& why) const { return File().Save(path, why); }
    std::uint64_t frames() const { return _frames; }

private:
    void FlushInput();
    GameSession& _session;
    ReplayFile _file;
    std::vector<engine::InputEvent> _fed;
    int _width = 0, _height = 0;
    float _lastDt = -1;
    std::uint64_t _frames = 0;
};
