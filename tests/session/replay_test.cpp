// Replay files: their bytes, what they refuse, and a recorded game played
// back into a fresh session to the same balls at every checkpoint.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "app/HeadlessRun.h"
#include "autoplay/Autopilot.h"
#include "engine/input/Input.h"
#include "engine/platform/LeaderboardService.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/PublisherService.h"
#include "game/GameSystem.h"
#include "game/LevelMgr.h"
#include "session/BallsHash.h"
#include "session/BuildId.h"
#include "session/GameSession.h"
#include "session/Options.h"
#include "session/ReplayPlayer.h"
#include "session/ReplayRecord.h"
#include "session/ReplayRecorder.h"
#include "storage/PrefKeys.h"

using engine::InputEvent;
using Type = ReplayRecord::Type;

namespace {

constexpr float kFrame = 1.0f / 60;

ReplayFile SampleFile() {
    ReplayFile f;
    f.header.build = BuildId();
    f.header.oneMaze = true;
    f.header.level = 38;
    f.header.sublevel = 2;
    f.header.cohort = "Follow Filled\nCorners = Backsides\\";
    f.header.step = 0.01f;
    f.header.width = 390;
    f.header.height = 844;
    f.header.device = true;
    f.header.unattendedWatch = false;
    f.header.localMillis = 1735689600123;
    f.header.ints = {{"Level", 38}, {"BallsAdded", -7}, {"a=b", 2147483647}};
    f.header.texts = {{"cohort_override", "New Style\nFog"}};
    ReplayRecord r;
    r.type = Type::input;
    r.input.kind = InputEvent::Kind::fingerDown;
    r.input.id = -3;
    r.input.position = {12.5f, 800.25f};
    AppendRecord(f.body, r);
    r.input = {};
    r.input.kind = InputEvent::Kind::text;
    r.input.text = std::string("a\0b", 3);
    AppendRecord(f.body, r);
    r.type = Type::action;
    r.action = {ReplayAction::Kind::mazeDelta, -0.125f};
    AppendRecord(f.body, r);
    r.type = Type::frame;
    r.dt = 0.3f;
    AppendRecord(f.body, r);
    r.type = Type::end;
    r.frames = 1;
    r.hash = 0x0123456789abcdefull;
    AppendRecord(f.body, r);
    return f;
}

std::string Refusal(const std::vector<std::uint8_t>& bytes) {
    std::string why;
    if (ReplayFile::Decode(bytes, why)) return "";
    return why;
}

// A process of its own would start with fresh services.
void FreshServices() {
    engine::PublisherService::ResetForTests();
    engine::LeaderboardService::ResetForTests();
}

void FreshStore(int level) {
    engine::Preferences::Open(":memory:");
    FreshServices();
    engine::Preferences::WriteInt(keys::Level, level);
    engine::Input::Reset();
}

// Level 1 played by the solver for `seconds` of frames with a hitch now and
// then, recorded.
ReplayFile RecordSession(float seconds) {
    FreshStore(1);
    Options o;
    o.headless = true;
    GameSession session;
    ReplayRecorder recorder(session, ReplayRecorder::HeaderFor(o, 540, 960));
    session.Start();
    Autopilot pilot(session);
    pilot.onAction = [&](const ReplayAction& a) { recorder.Action(a); };
    for (int f = 0; session.clock().time() < seconds; ++f) {
        const float dt = f % 7 == 3 ? 0.25f : kFrame;
        pilot.Step(dt);
        recorder.BeforeFrame(dt);
        session.Frame(dt);
        recorder.AfterFrame();
    }
    ReplayFile file = recorder.File();
    engine::Preferences::Close();
    return file;
}

struct Played {
    bool opened = false;
    bool diverged = false;
    std::string report;
};

// `meddle` runs before each played frame: a stand-in for a build that plays
// differently from the one that recorded.
Played Play(ReplayFile file, const std::function<void(GameSession&, int frame)>& meddle = {}) {
    ReplayPlayer player;
    std::string why;
    Played p;
    p.opened = player.Open(std::move(file), why);
    if (!p.opened) return p.report = why, p;
    FreshServices();
    player.ApplyHeader();
    GameSession session;
    player.PrepareSession(session);
    session.Start();
    for (int frame = 0;; ++frame) {
        const std::optional<float> dt = player.BeforeFrame(session);
        if (!dt) break;
        if (meddle) meddle(session, frame);
        session.Frame(*dt);
        if (!player.AfterFrame(session)) break;
    }
    if (!player.diverged()) player.AfterFrame(session);
    p.diverged = player.diverged();
    p.report = player.Report(session);
    engine::Preferences::Close();
    return p;
}

}  // namespace

TEST(ReplayFile, EveryFieldAndRecordComesBackBitForBit) {
    const ReplayFile f = SampleFile();
    std::string why;
    const auto back = ReplayFile::Decode(f.Encode(), why);
    ASSERT_TRUE(back) << why;
    EXPECT_EQ(back->header, f.header);
    EXPECT_EQ(back->body, f.body);
    std::size_t pos = 0;
    ReplayRecord r;
    ASSERT_TRUE(ReadRecord(back->body, pos, r));
    EXPECT_EQ(r.input.id, -3);
    EXPECT_EQ(r.input.position.y, 800.25f);
    ASSERT_TRUE(ReadRecord(back->body, pos, r));
    EXPECT_EQ(r.input.text, std::string("a\0b", 3));
    ASSERT_TRUE(ReadRecord(back->body, pos, r));
    EXPECT_EQ(r.action.value, -0.125f);
}

TEST(ReplayFile, DamagedTruncatedForeignAndOtherVersionFilesAreRefusedInOneLine) {
    const std::vector<std::uint8_t> good = SampleFile().Encode();
    auto flipped = good;
    flipped[good.size() / 2] ^= 0x10;
    auto truncated = good;
    truncated.resize(good.size() - 3);
    auto version = good;
    version[8] = 9;
    auto older = good;
    older[8] = 1;
    const std::vector<std::uint8_t> text = {'h', 'e', 'l', 'l', 'o'};
    EXPECT_EQ(Refusal(good), "");
    EXPECT_EQ(Refusal(flipped), "damaged replay file");
    EXPECT_EQ(Refusal(truncated), "damaged replay file");
    EXPECT_EQ(Refusal(text), "not a replay file");
    EXPECT_EQ(Refusal(version), "replay format 9, this build reads 2");
    EXPECT_EQ(Refusal(older), "replay format 1 (an older checksum), this build reads 2");

    ReplayFile other = SampleFile();
    other.header.build = "0123456789ab wasm32 clang bullet 324";
    const Played p = Play(other);
    EXPECT_FALSE(p.opened);
    EXPECT_EQ(p.report.find('\n'), std::string::npos);
    EXPECT_NE(p.report.find("recorded by build '0123456789ab wasm32"), std::string::npos)
        << p.report;
}

// The trailer as docs/replay.md describes it, checked by a reader who has
// only that page: FNV-1a 64 with its published constants, little-endian.
TEST(ReplayFile, TrailerIsThePlainFnv1a64OfEveryByteBefore) {
    auto pageHash = [](const std::vector<std::uint8_t>& bytes, std::size_t n) {
        std::uint64_t h = 14695981039346656037ull;
        for (std::size_t i = 0; i < n; ++i) h = (h ^ bytes[i]) * 1099511628211ull;
        return h;
    };
    EXPECT_EQ(pageHash({'a'}, 1), 0xaf63dc4c8601ec8cull);  // the published test vector
    const std::vector<std::uint8_t> bytes = SampleFile().Encode();
    ASSERT_GT(bytes.size(), 8u);
    std::uint64_t trailer = 0;
    for (int i = 0; i < 8; ++i)
        trailer |= static_cast<std::uint64_t>(bytes[bytes.size() - 8 + i]) << (8 * i);
    EXPECT_EQ(trailer, pageHash(bytes, bytes.size() - 8));
    EXPECT_EQ(bytes[8], 2);
}

TEST(Replay, ASessionWithHitchesPlaysBackToTheSameBallsAndAChangedTurnIsCaught) {
    const ReplayFile recorded = RecordSession(20);
    const Played same = Play(recorded);
    ASSERT_TRUE(same.opened) << same.report;
    EXPECT_FALSE(same.diverged) << same.report;
    EXPECT_NE(same.report.find("checkpoints the same"), std::string::npos) << same.report;

    // One turning delta a percent off, a few seconds in.
    ReplayFile changed = recorded;
    std::size_t pos = 0, after = 0;
    ReplayRecord r;
    int deltas = 0;
    while (deltas < 40 && ReadRecord(changed.body, pos, r))
        if (r.type == Type::action && r.action.kind == ReplayAction::Kind::delta) {
            ++deltas;
            after = pos;
        }
    ASSERT_EQ(deltas, 40);
    changed.body[after - 2] ^= 0x01;
    const Played off = Play(changed);
    EXPECT_TRUE(off.diverged);
    EXPECT_NE(off.report.find("diverges at checkpoint"), std::string::npos) << off.report;
}

// The balls alone do not make two runs the same: a score that parts (a rule
// of scoring changed, the balls untouched) is a divergence too.
TEST(Replay, AScoreThatPartsWhileTheBallsAgreeIsCaught) {
    const ReplayFile recorded = RecordSession(3);
    const Played off = Play(recorded, [](GameSession& s, int frame) {
        if (frame == 30) s.levelMgr()->AddScore(1);
    });
    EXPECT_TRUE(off.diverged) << off.report;
    EXPECT_NE(off.report.find("diverges at checkpoint 1 "), std::string::npos) << off.report;
}

TEST(Replay, AMinuteOfFingerPlayAtAnUnevenFrameRateIsWellUnder100kB) {
    FreshStore(1);
    Options o;
    GameSession session;
    ReplayRecorder recorder(session, ReplayRecorder::HeaderFor(o, 540, 960));
    session.Start();
    session.gameSystem()->StartLevel();
    engine::Input::FingerDown(7, {400, 700});
    float angle = 0;
    for (int f = 0; f < 3600; ++f) {
        angle += 0.05f;
        engine::Input::FingerMove(7, {270 + 200 * std::sin(angle), 480 + 200 * std::cos(angle)});
        const float dt = kFrame * (0.9f + 0.2f * static_cast<float>(f % 13) / 13);
        recorder.BeforeFrame(dt);
        session.Frame(dt);
        recorder.AfterFrame();
    }
    const std::size_t bytes = recorder.File().Encode().size();
    engine::Preferences::Close();
    EXPECT_LT(bytes, 100u * 1000) << "a minute takes " << bytes << " bytes";
    std::printf("a minute of finger play: %zu bytes\n", bytes);
}
