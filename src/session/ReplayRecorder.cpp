/*
 * Writes a run into a ReplayFile in the order a replay must repeat it. Fed events collect in _fed
 * through the input's feed log; Action and BeforeFrame flush them ahead of their own record, so
 * the body keeps input, actions and frames in sequence. AfterFrame adds a checkpoint every 60
 * frames, and File closes the body with the end record.
 */
#include "session/ReplayRecorder.h"

#include "engine/platform/Clock.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/PublisherService.h"
#include "engine/platform/Screen.h"
#include "maze/BallPhysics.h"
#include "session/BallsHash.h"
#include "session/BuildId.h"
#include "session/GameSession.h"
#include "session/Options.h"
#include "session/ReplayRecord.h"

using engine::Screen;
using Type = ReplayRecord::Type;

ReplayHeader ReplayRecorder::HeaderFor(const Options& o, int width, int height) {
    ReplayHeader h;
    h.build = BuildId();
    h.oneMaze = o.level > 0;
    h.level = std::max(0, o.level);
    h.sublevel = o.sublevel;
    h.cohort = o.cohort;
    h.step = ball_physics::kFixedStep;
    h.width = width;
    h.height = height;
    h.device = o.device;
    const engine::PublisherSettings& services = engine::PublisherService::Settings();
    h.adsReady = services.adsReady;
    h.unattendedWatch = services.unattendedWatch;
    h.privacyApplies = services.privacyApplies;
    h.localMillis = engine::Clock::RealLocalMillisSinceEpoch();
    h.ints = engine::Preferences::AllInts();
    h.texts = engine::Preferences::AllTexts();
    return h;
}

ReplayRecorder::ReplayRecorder(GameSession& session, ReplayHeader header)
    : _session(session), _width(header.width), _height(header.height) {
    _file.header = std::move(header);
    _session.clock().RunLocalTimeWithGame(_file.header.localMillis);
    // The input holds a pointer to _fed from here on, so the destructor must clear it before _fed
    // goes.
    engine::Input::SetFeedLog(&_fed);
}

ReplayRecorder::~ReplayRecorder() { engine::Input::SetFeedLog(nullptr); }

void ReplayRecorder::FlushInput() {
    for (engine::InputEvent& e : _fed) {
        ReplayRecord r;
        r.type = Type::input;
        r.input = std::move(e);
        AppendRecord(_file.body, r);
    }
    _fed.clear();
}

void ReplayRecorder::Action(const ReplayAction& a) {
    FlushInput();
    ReplayRecord r;
    r.type = Type::action;
    r.action = a;
    AppendRecord(_file.body, r);
}

void ReplayRecorder::BeforeFrame(float dt) {
    // Compared with the size last recorded, at first the header's, which ApplyHeader sets in the
    // replay.
    if (Screen::width() != _width || Screen::height() != _height) {
        _width = Screen::width();
        _height = Screen::height();
        ReplayRecord r;
        r.type = Type::screen;
        r.width = _width;
        r.height = _height;
        AppendRecord(_file.body, r);
    }
    FlushInput();
    ReplayRecord r;
    // _lastDt starts at -1, so the first frame's time is written in full; frames of 0.016, 0.016
    // and 0.02 become frame, sameFrame, frame.
    r.type = dt == _lastDt ? Type::sameFrame : Type::frame;
    r.dt = dt;
    _lastDt = dt;
    AppendRecord(_file.body, r);
}

void ReplayRecorder::AfterFrame() {
    if (++_frames % kCheckpointFrames != 0) return;
    ReplayRecord r;
    r.type = Type::checkpoint;
    r.hash = BallsHash(_session);
    AppendRecord(_file.body, r);
}

// The end goes onto a copy, so recording can go on afterwards and File can be called again.
ReplayFile ReplayRecorder::File() const {
    ReplayFile f = _file;
    ReplayRecord end;
    end.type = Type::end;
    end.frames = _frames;
    end.hash = BallsHash(_session);
    AppendRecord(f.body, end);
    return f;
}
