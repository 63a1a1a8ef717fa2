/*
 * Replays a recorded run and checks it against the recorded hashes of the balls. Open walks the
 * whole body once to validate and count it, ApplyHeader and PrepareSession restore the starting
 * conditions, and then BeforeFrame and AfterFrame take turns moving _pos through the same body.
 * BeforeFrame stops at a frame record, AfterFrame takes the checkpoint or end that may follow it,
 * and Report sums up the outcome.
 */
#include "session/ReplayPlayer.h"

#include <cstdio>

#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/PublisherService.h"
#include "engine/platform/Screen.h"
#include "maze/BallPhysics.h"
#include "session/BallsHash.h"
#include "session/BuildId.h"
#include "session/GameSession.h"
#include "session/ReplayRecord.h"
#include "storage/StoredValues.h"

using Type = ReplayRecord::Type;

// The file is kept only once all checks pass, but the counts go straight into the members and are
// not reset here, so use a fresh player for each file.
bool ReplayPlayer::Open(ReplayFile file, std::string& why) {
    if (file.header.build != BuildId()) {
        why = "recorded by build '" + file.header.build + "', this is '" + BuildId() + "'";
        return false;
    }
    // The build steps at one rate only; a header naming another is no run of it.
    if (file.header.step != ball_physics::kFixedStep)
        return why = "recorded at another step than this build's", false;
    ReplayRecord r;
    std::size_t pos = 0;
    bool ended = false;
    while (pos < file.body.size() && !ended) {
        if (!ReadRecord(file.body, pos, r)) return why = "damaged replay file (body)", false;
        if (r.type == Type::frame || r.type == Type::sameFrame) ++_totalFrames;
        if (r.type == Type::checkpoint) ++_checkpoints;
        ended = r.type == Type::end;
    }
    // The end record must be the last bytes, and its frame count must equal the frames counted
    // above; r still holds that record because the loop stops on it. An empty body fails on ended.
    if (!ended || pos != file.body.size() || r.frames != _totalFrames)
        return why = "damaged replay file (no end)", false;
    _file = std::move(file);
    return true;
}

void ReplayPlayer::ApplyHeader() const {
    const ReplayHeader& h = _file.header;
    // The in-memory store is opened first, so that the restored values go into it and not into
    // whatever store was open before.
    engine::Preferences::Open(":memory:");
    storage::RestoreEntries(h.ints, h.texts);
    engine::PublisherService::SetLaunchCohort(h.cohort);
    engine::PublisherSettings settings;
    settings.adsReady = h.adsReady;
    settings.unattendedWatch = h.unattendedWatch;
    settings.privacyApplies = h.privacyApplies;
    engine::PublisherService::Configure(settings);
    engine::Screen::SetSize(h.width, h.height);
    engine::Application::SetEditor(!h.device);
    engine::Input::Reset();
}

void ReplayPlayer::PrepareSession(GameSession& session) const {
    session.clock().RunLocalTimeWithGame(_file.header.localMillis);
}

std::optional<float> ReplayPlayer::BeforeFrame(GameSession& session) {
    ReplayRecord r;
    while (!_finished) {
        const std::size_t at = _pos;
        if (!ReadRecord(_file.body, _pos, r)) break;
        switch (r.type) {
            case Type::input:
                engine::Input::Feed(r.input);
                break;
            case Type::action:
                Perform(session, r.action);
                break;
            case Type::screen:
                if (onScreen)
                    onScreen(r.width, r.height);
                else
                    engine::Screen::SetSize(r.width, r.height);
                break;
            case Type::frame:
                _dt = r.dt;
                ++_frames;
                return _dt;
            case Type::sameFrame:
                ++_frames;
                return _dt;
            case Type::checkpoint:
            case Type::end:
                _pos = at;  // AfterFrame's to read
                return std::nullopt;
        }
    }
    return std::nullopt;
}

// Takes at most one record per call. After 120 recorded frames the body closes with a checkpoint
// and then the end: the call after the last frame takes the checkpoint, BeforeFrame stops at the
// end, and one more call here compares the final hash.
bool ReplayPlayer::AfterFrame(const GameSession& session) {
    // Nothing more is read after a mismatch, so _checkpoint stays at the one that failed and
    // _finished tells Report whether it was the end.
    if (_diverged) return false;
    // A copy of _pos, so that an input or frame record found here stays for the next BeforeFrame.
    std::size_t pos = _pos;
    ReplayRecord r;
    if (!ReadRecord(_file.body, pos, r)) return true;
    if (r.type != Type::checkpoint && r.type != Type::end) return true;
    _pos = pos;
    if (r.type == Type::end) _finished = true;
    if (r.type == Type::checkpoint) ++_checkpoint;
    if (BallsHash(session) != r.hash) _diverged = true;
    return !_diverged;
}

std::string ReplayPlayer::Report(GameSession& session) const {
    char buf[256];
    const double t = session.clock().time();
    if (_diverged && !_finished)
        std::snprintf(buf, sizeof buf,
                      "replay: diverges at checkpoint %d of %d (frame %llu, game time %.2f s)",
                      _checkpoint, _checkpoints, static_cast<unsigned long long>(_frames), t);
    else if (_diverged)
        std::snprintf(buf, sizeof buf,
                      "replay: diverges at the end after %d checkpoints (frame %llu, game time "
                      "%.2f s)",
                      _checkpoints, static_cast<unsigned long long>(_frames), t);
    else
        std::snprintf(
            buf, sizeof buf,
            "replay: %llu of %llu frames, %d of %d checkpoints the same, game time %.2f s",
            static_cast<unsigned long long>(_frames), static_cast<unsigned long long>(_totalFrames),
            _checkpoint, _checkpoints, t);
    return buf;
}
