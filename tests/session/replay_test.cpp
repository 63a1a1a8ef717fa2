// Replay files: their bytes, what they refuse, and a recorded game played
// back into a fresh session to the same balls at every checkpoint.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "app/HeadlessRun.h"
#include "autoplay/Autopilot.h"
#include "common/Fnv1a64.h"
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

// Length in seconds of an ordinary frame; the recordings stretch or vary it to get an uneven rate.
constexpr float kFrame = 1.0f / 60;

// One record of each type used here, with values picked to strain the encoding: negative ids, text
// with a zero byte, and header strings holding the very characters that structure the header.
ReplayFile SampleFile() {
    ReplayFile f;
    f.header.build = BuildId();
    f.header.oneMaze = true;
    f.header.level = 38;
    f.header.sublevel = 2;
    // The header is stored as lines of key=value, so a line break, an equals sign and a backslash
    // inside a value must not be taken for structure. The key "a=b" below asks the same of a name.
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
    // The record is reused, so the event is cleared; otherwise the text event would carry the
    // finger's id and position along.
    r.input = {};
    r.input.kind = InputEvent::Kind::text;
    // The length is given because a plain C string would end at the zero byte and lose the "b".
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

// An empty result means the file was accepted. A refusal can only be told from that if it comes
// with a reason.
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

// The store is opened first because the level is written into it, and the input is reset so that
// no finger from an earlier test is still down. The caller closes the store.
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
    // The header is made before Start, ahead of anything the game writes while it plays.
    ReplayRecorder recorder(session, ReplayRecorder::HeaderFor(o, 540, 960));
    session.Start();
    Autopilot pilot(session);
    // The solver's actions are passed on to the recorder here, so that playback can repeat them
    // without a solver.
    pilot.onAction = [&](const ReplayAction& a) { recorder.Action(a); };
    for (int f = 0; session.clock().time() < seconds; ++f) {
        // Frames 3, 10, 17 and so on last a quarter of a second, the others a sixtieth.
        const float dt = f % 7 == 3 ? 0.25f : kFrame;
        // The order matters: the solver acts, the recorder closes off the frame's input with its
        // length, the game runs, and only then is the outcome noted. Play repeats the same
        // sequence.
        pilot.Step(dt);
        recorder.BeforeFrame(dt);
        session.Frame(dt);
        recorder.AfterFrame();
    }
    // Taken while the session is alive and the store still open.
    ReplayFile file = recorder.File();
    engine::Preferences::Close();
    return file;
}

// When opened is false, report holds the reason for the refusal; otherwise it holds the player's
// summary of the run.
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
    // The comma expression stores the reason first and then returns p. Nothing has been opened or
    // reset yet, so there is nothing to undo.
    if (!p.opened) return p.report = why, p;
    FreshServices();
    // Comes after the services are reset and before the session exists, so the game starts from
    // the recorded state and not from what an earlier test left.
    player.ApplyHeader();
    GameSession session;
    player.PrepareSession(session);
    session.Start();
    for (int frame = 0;; ++frame) {
        // No value means that there is no further frame to play, which ends the loop before the
        // game is advanced.
        const std::optional<float> dt = player.BeforeFrame(session);
        if (!dt) break;
        // Placed between the player's input and the frame, so a change made here is already part
        // of what AfterFrame compares.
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
    // ReadRecord moves pos past each record, so the reads below must follow the order in which
    // SampleFile appended them.
    std::size_t pos = 0;
    ReplayRecord r;
    ASSERT_TRUE(ReadRecord(back->body, pos, r));
    EXPECT_EQ(r.input.id, -3);
    // Exact equality is intended: the floats are stored bit for bit, not printed and parsed.
    EXPECT_EQ(r.input.position.y, 800.25f);
    ASSERT_TRUE(ReadRecord(back->body, pos, r));
    EXPECT_EQ(r.input.text, std::string("a\0b", 3));
    ASSERT_TRUE(ReadRecord(back->body, pos, r));
    EXPECT_EQ(r.action.value, -0.125f);
}

TEST(ReplayFile, DamagedTruncatedForeignAndOtherVersionFilesAreRefusedInOneLine) {
    const std::vector<std::uint8_t> good = SampleFile().Encode();
    auto flipped = good;
    // Flips a single bit in the middle of the file, which the checksum has to notice.
    flipped[good.size() / 2] ^= 0x10;
    auto truncated = good;
    // Cuts into the eight-byte trailer itself.
    truncated.resize(good.size() - 3);
    auto version = good;
    // Byte 8 holds the format number. The checksum is not renewed here, yet the expected message
    // names the version, so the format has to be checked before the checksum.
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
    // The struct goes straight to the player without being encoded, so it is the player and not
    // Decode that turns down another build.
    const Played p = Play(other);
    EXPECT_FALSE(p.opened);
    EXPECT_EQ(p.report.find('\n'), std::string::npos);
    EXPECT_NE(p.report.find("recorded by build '0123456789ab wasm32"), std::string::npos)
        << p.report;
}

// The trailer as docs/replay.md describes it, checked by a reader who has
// only that page: FNV-1a 64 with its published constants, little-endian.
TEST(ReplayFile, TrailerIsThePlainFnv1a64OfEveryByteBefore) {
    // Written out by hand and not taken from Fnv1a64, so the trailer is compared with an
    // independent calculation.
    auto pageHash = [](const std::vector<std::uint8_t>& bytes, std::size_t n) {
        std::uint64_t h = 14695981039346656037ull;
        for (std::size_t i = 0; i < n; ++i) h = (h ^ bytes[i]) * 1099511628211ull;
        return h;
    };
    EXPECT_EQ(pageHash({'a'}, 1), 0xaf63dc4c8601ec8cull);  // the published test vector
    const std::vector<std::uint8_t> bytes = SampleFile().Encode();
    ASSERT_GT(bytes.size(), 8u);
    std::uint64_t trailer = 0;
    // The least significant byte comes first: byte i of the last eight is shifted left by 8 * i
    // bits.
    for (int i = 0; i < 8; ++i)
        trailer |= static_cast<std::uint64_t>(bytes[bytes.size() - 8 + i]) << (8 * i);
    EXPECT_EQ(trailer, pageHash(bytes, bytes.size() - 8));
    EXPECT_EQ(bytes[8], 2);
}

namespace {

// The file of f with its header text replaced, its checksum made anew: what
// an editor that knows the layout leaves.
std::vector<std::uint8_t> WithHeaderText(const ReplayFile& f, const std::string& text) {
    std::vector<std::uint8_t> out = f.Encode();
    // Bytes 12 to 15 give the length of the header text, lowest byte first, and the text begins at
    // byte 16. A length of 300 is stored as 44, 1, 0, 0, since 44 + 1 * 256 = 300.
    const std::size_t oldSize = out[12] | out[13] << 8 | out[14] << 16 | out[15] << 24;
    out.erase(out.begin() + 16, out.begin() + 16 + static_cast<long>(oldSize));
    out.insert(out.begin() + 16, text.begin(), text.end());
    // The length has to follow the new text, or the body would be looked for in the wrong place.
    for (int i = 0; i < 4; ++i) out[12 + i] = static_cast<std::uint8_t>(text.size() >> (8 * i));
    // Drops the old trailer before hashing, as the checksum covers every byte but its own eight.
    // The hash comes last, once text and length are final.
    out.resize(out.size() - 8);
    const std::uint64_t h = Fnv1a64::Of(out.data(), out.size());
    for (int i = 0; i < 8; ++i) out.push_back(static_cast<std::uint8_t>(h >> (8 * i)));
    return out;
}

// Reads the same layout that WithHeaderText writes; a change of format has to touch both.
std::string HeaderTextOf(const ReplayFile& f) {
    const std::vector<std::uint8_t> bytes = f.Encode();
    const std::size_t size = bytes[12] | bytes[13] << 8 | bytes[14] << 16 | bytes[15] << 24;
    return std::string(bytes.begin() + 16, bytes.begin() + 16 + static_cast<long>(size));
}

// The header text with the line of key set to value (added when absent).
std::string SetLine(std::string text, const std::string& key, const std::string& value) {
    const std::string start = key + "=";
    // Searching with the line break in front keeps "level" from matching inside "sublevel=". The
    // first line has no break before it and is tested on its own. For "level=38\nsublevel=2\n" the
    // key "level" is found at 0.
    const auto at = text.rfind("\n" + start) != std::string::npos ? text.find("\n" + start) + 1
                    : text.rfind(start, 0) == 0                   ? 0
                                                                  : std::string::npos;
    // Appending relies on the text ending in a line break, or the new line would run on from the
    // last one.
    if (at == std::string::npos) return text + start + value + "\n";
    // The line break itself is not replaced: setting level to 40 in "level=38\nsublevel=2\n" gives
    // "level=40\nsublevel=2\n".
    const auto end = text.find('\n', at);
    return text.replace(at, end - at, start + value);
}

}  // namespace

// Each value of the header is held to what the command line that made the
// run accepts: a value out of range is a damaged file, never played.
TEST(ReplayFile, EveryHeaderValueIsRangedAsTheCommandLineRangesIt) {
    const ReplayFile f = SampleFile();
    const std::string text = HeaderTextOf(f);
    struct Case {
        const char* key;
        const char* value;
        bool accepted;
    };
    // Each case changes one line of a header that is otherwise valid. The step is written as a
    // hexadecimal float, 0x1.47ae14p-7 being 1.28 / 128 = 0.01, and the same number in decimal is
    // refused.
    const std::vector<Case> cases = {
        {"level", "38", true},
        {"level", "99999999", true},
        {"level", "2147483647", false},
        {"level", "100000001", false},
        {"level", "0", false},
        {"level", "-1", false},
        {"level", " 38", false},
        {"level", "+38", false},
        {"sublevel", "3", false},
        {"sublevel", "5", false},
        {"sublevel", "-1", false},
        {"level", "40", false},  // a boss level has sub-levels 0 and 1; this names 2
        {"step", "0x1.47ae14p-7", true},
        {"step", "inf", false},
        {"step", "nan", false},
        {"step", "0x1p-149", false},  // 1e-45
        {"step", "0x1p+4", false},
        {"step", "-0x1.47ae14p-7", false},
        {"step", "0.01", false},
        {"screen", "16x16", true},
        {"screen", "8192x8192", true},
        {"screen", "0x0", false},
        {"screen", "15x844", false},
        {"screen", "390x8193", false},
        {"screen", "390x844junk", false},
        {"device", "2", false},
        {"ads", "maybe", false},
        {"unattended", "sometimes", false},
        {"privacy", "yes", false},
        {"local", "nan", false},
        {"local", "inf", false},
        {"local", "1e300", false},
        {"int.Level", "2147483648", false},
        {"play", "level", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + "=" + c.value);
        std::string why;
        const auto back = ReplayFile::Decode(WithHeaderText(f, SetLine(text, c.key, c.value)), why);
        EXPECT_EQ(back.has_value(), c.accepted) << why;
        if (!c.accepted) {
            // The word "header" in the message shows that the value was refused and not the
            // checksum, which WithHeaderText has made to match.
            EXPECT_EQ(why.rfind("damaged replay file (header", 0), 0u) << why;
        }
    }
    // A session names no maze.
    std::string session = SetLine(SetLine(text, "play", "session"), "level", "0");
    std::string why;
    EXPECT_TRUE(ReplayFile::Decode(WithHeaderText(f, session), why)) << why;
    // Level 0, refused above for a single maze, is the value a session needs, and a real level
    // makes the session header invalid.
    EXPECT_FALSE(ReplayFile::Decode(WithHeaderText(f, SetLine(session, "level", "12")), why));
    // A step in range but not this build's is refused by the player.
    ReplayFile slow = f;
    slow.header.step = 0.02f;
    EXPECT_FALSE(Play(slow).opened);
}

// Headers of a recorded session changed at random, each change's checksum
// made anew: every one is refused in a line or played to its end, never a
// crash or an overflow (the sanitizer build runs this too).
TEST(Replay, FuzzedHeadersAreRefusedOrPlayedClean) {
    // Kept very short because it may be played once for each of the 200 rounds.
    const ReplayFile recorded = RecordSession(0.2f);
    const std::string text = HeaderTextOf(recorded);
    std::vector<std::pair<std::string, std::string>> lines;
    // Splits at the first equals sign of each line and expects every line to end in a line break;
    // the pieces are joined again in the same form below.
    for (std::size_t at = 0; at < text.size();) {
        const auto eq = text.find('=', at), end = text.find('\n', at);
        lines.emplace_back(text.substr(at, eq - at), text.substr(eq + 1, end - eq - 1));
        at = end + 1;
    }
    // Adds keys that a fresh recording may not hold, so that the changes can reach them as well.
    for (const char* key : {"level", "sublevel", "int.Level", "int.MaxPassedLevel",
                            "int.BallsAdded", "int.SelectedSkinId", "int.TotalMoney_highBits"})
        lines.emplace_back(key, "0");
    const std::vector<std::string> values = {
        "0",          "-1",          "1",         "2",         "3",       "10",
        "2147483647", "-2147483648", "100000000", "100000001", "inf",     "nan",
        "0x1p-149",   "0x1p+127",    "1e300",     "",          "x",       "16x16",
        "8192x8192",  "1x1",         "maze",      "session",   "watched", "0x1.47ae14p-7"};
    // A fixed seed makes each run try the same headers. Taking the remainder of rng() avoids the
    // standard distributions, whose results may differ between libraries.
    std::mt19937 rng(36);
    int played = 0, refused = 0;
    for (int round = 0; round < 200; ++round) {
        // One or two lines changed: most headers stay whole enough to play.
        auto mutated = lines;
        // Even rounds change one line and odd rounds two, though both draws may fall on the same
        // line.
        for (int n = 0; n <= round % 2; ++n)
            mutated[rng() % mutated.size()].second = values[rng() % values.size()];
        std::string changed;
        for (const auto& [key, value] : mutated) changed += key + "=" + value + "\n";
        std::string why;
        std::optional<ReplayFile> back = ReplayFile::Decode(WithHeaderText(recorded, changed), why);
        if (!back) {
            ++refused;
            EXPECT_EQ(why.find('\n'), std::string::npos);
            continue;
        }
        const Played p = Play(std::move(*back));
        // A header can decode well and still be turned down by the player, so this result may
        // count on either side.
        ++(p.opened ? played : refused);
        EXPECT_EQ(p.report.find('\n'), std::string::npos) << p.report;
    }
    std::printf("fuzzed headers: %d played, %d refused\n", played, refused);
    // Both outcomes have to occur, or the rounds would have exercised only one of the two paths.
    EXPECT_GT(played, 0);
    EXPECT_GT(refused, 0);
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
            // ReadRecord has already moved on, so this is the position just past the fortieth
            // delta.
            after = pos;
        }
    // With fewer deltas in the recording, the byte changed below would not be the intended one.
    ASSERT_EQ(deltas, 40);
    // Changes the second byte from the end of the record. For a little-endian float stored last,
    // its lowest bit is worth 2^-7 of the significand, a change of less than one percent. The body
    // is altered in memory and never encoded, so no checksum stands in the way.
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
        // One point is added once, and the balls are left alone.
        if (frame == 30) s.levelMgr()->AddScore(1);
    });
    EXPECT_TRUE(off.diverged) << off.report;
    // The space after the 1 keeps "checkpoint 10" and the like from matching: the very first later
    // comparison has to catch it.
    EXPECT_NE(off.report.find("diverges at checkpoint 1 "), std::string::npos) << off.report;
}

TEST(Replay, AMinuteOfFingerPlayAtAnUnevenFrameRateIsWellUnder100kB) {
    FreshStore(1);
    Options o;
    GameSession session;
    ReplayRecorder recorder(session, ReplayRecorder::HeaderFor(o, 540, 960));
    session.Start();
    session.gameSystem()->StartLevel();
    // The finger goes down once and is never lifted, so each of the following frames carries a
    // movement.
    engine::Input::FingerDown(7, {400, 700});
    float angle = 0;
    for (int f = 0; f < 3600; ++f) {
        angle += 0.05f;
        // Circles with a radius of 200 around the middle of the 540 by 960 screen; at 0.05 radians
        // a frame, a turn takes about 126 frames.
        engine::Input::FingerMove(7, {270 + 200 * std::sin(angle), 480 + 200 * std::cos(angle)});
        // Frame lengths run from 0.9 to about 1.08 times a sixtieth in a cycle of 13, so 3600 of
        // them make close to a minute and neighbouring frames differ in length.
        const float dt = kFrame * (0.9f + 0.2f * static_cast<float>(f % 13) / 13);
        recorder.BeforeFrame(dt);
        session.Frame(dt);
        recorder.AfterFrame();
    }
    // Measures the whole encoded file, header and trailer included. The limit leaves about 27
    // bytes for each of the 3600 frames.
    const std::size_t bytes = recorder.File().Encode().size();
    engine::Preferences::Close();
    EXPECT_LT(bytes, 100u * 1000) << "a minute takes " << bytes << " bytes";
    std::printf("a minute of finger play: %zu bytes\n", bytes);
}
