// The drawing scale against a frame whose cost grows with its pixels: it
// must settle on the largest share that keeps the game at real time, stay
// within its bounds, come back to the whole picture when there is room, and
// not pump between two sizes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/render/DrawScale.h"
#include "engine/scene/Scene.h"

using engine::DrawScale;

namespace {

constexpr float kVsync = 1.0f / 60;

// The longest frame that keeps the game's time with the clock, as the game's
// own scene sets it.
float Longest() {
    static const float longest = engine::Scene().maxCatchUpTime;
    return longest;
}

// A renderer: `fullMs` a frame for the whole picture at the top density,
// growing with the pixels drawn (the scene's share squared, the frame's
// density squared; `framePart` of it spent at the frame's own size, the
// interface and the hand-over), half again when multisampled (as under the
// software renderer); never below one vsync, and with `vsync` shown at the
// next one after it is done, as a window shows it.
struct Renderer {
    float fullMs;
    float framePart = 0;
    bool vsync = false;
    float operator()(const DrawScale& s) const {
        const float density = s.ratio() / s.topRatio;
        const float scene = s.share() * s.share();
        const float ms = fullMs * density * density * (framePart + (1 - framePart) * scene);
        const float t = std::max(ms / 1000 * (s.multisample() ? 1.5f : 1), kVsync);
        return vsync ? std::ceil(t / kVsync - 1e-3f) * kVsync : t;
    }
};

struct ScaleRun {
    float last = 1;
    float lastRatio = 1;
    bool multisampled = true;
    float lowest = 1;
    int turns = 0;           // changes between going up and going down, after the first two minutes
    float realTime = 0;      // game time over wall time in the last minute
    bool sceneFirst = true;  // the frame's density lowered only with the scene at one window pixel
};

ScaleRun Play(DrawScale& s, const Renderer& frame, float seconds) {
    ScaleRun r;
    int direction = 0;
    float wall = 0, game = 0;
    for (float t = 0; t < seconds;) {
        const float dt = frame(s);
        const float before = s.share() + s.ratio() + (s.multisample() ? 1 : 0);
        s.Frame(dt, Longest());
        t += dt;
        if (t > seconds - 60) {
            wall += dt;
            game += std::min(dt, Longest());
        }
        const float now = s.share() + s.ratio() + (s.multisample() ? 1 : 0);
        const int d = now > before ? 1 : now < before ? -1 : 0;
        if (d != 0 && direction != 0 && d != direction && t > 120) ++r.turns;
        if (d != 0) direction = d;
        r.lowest = std::min(r.lowest, s.share());
        if (s.ratio() < s.topRatio && s.ratio() > 1 && std::abs(s.share() * s.ratio() - 1) > 0.01f)
            r.sceneFirst = false;
    }
    r.last = s.share();
    r.lastRatio = s.ratio();
    r.multisampled = s.multisample();
    r.realTime = wall > 0 ? game / wall : 1;
    return r;
}

TEST(DrawScale, SettlesOnTheLargestShareThatKeepsRealTime) {
    struct Case {
        const char* what;
        float fullMs;
        bool multisampling;
        float settleLow, settleHigh;
        bool multisampled;
    } cases[] = {
        {"room to spare", 15, true, 1.0f, 1.0f, true},
        // 33 ms a frame: 30 a second, the game at real time; a 60 fps aim
        // would have halved the picture for nothing.
        {"full resolution holds real time, multisampled a little below it", 33, true, 0.85f, 0.96f,
         true},
        {"full resolution holds real time, no multisampling here", 33, false, 1.0f, 1.0f, false},
        // The software renderer's 540x1170 window: 84 ms a whole frame.
        {"the largest share that holds, multisampled", 84, true, 0.52f, 0.7f, true},
        {"the largest share that holds", 84, false, 0.65f, 0.8f, false},
        {"never holds: the floor, not under it, multisampling gone last", 600, true, 0.5f, 0.5f,
         false},
    };
    for (const Case& c : cases) {
        DrawScale s;
        s.floor = 0.5f;
        s.multisampling = c.multisampling;
        const ScaleRun r = Play(s, Renderer{c.fullMs}, 300);
        EXPECT_GE(r.last, c.settleLow) << c.what;
        EXPECT_LE(r.last, c.settleHigh) << c.what;
        EXPECT_GE(r.lowest, 0.5f) << c.what;
        EXPECT_EQ(r.multisampled, c.multisampled) << c.what;
        if (c.fullMs < 600) {
            EXPECT_GE(r.realTime, 0.99f) << c.what << ": the game falls behind the clock";
        }
        // Settled, a share that ran long is tried again once a minute at most.
        EXPECT_LE(r.turns, 6) << c.what << ": pumps between sizes";
    }
}

TEST(DrawScale, FallsFastAndReturnsToFullWhenThereIsRoom) {
    DrawScale s;
    s.floor = 0.5f;
    // A heavy moment: frames ten times too long reach the floor within a few seconds.
    Play(s, Renderer{400}, 4);
    EXPECT_FLOAT_EQ(s.share(), 0.5f);
    EXPECT_FALSE(s.multisample());
    // The load goes: back to the whole picture, in steps.
    const ScaleRun r = Play(s, Renderer{5}, 40);
    EXPECT_FLOAT_EQ(r.last, 1.0f);
    EXPECT_TRUE(r.multisampled);
}

// A long stretch where every raise fails (a boss level at the edge of what
// the machine holds) must not keep the picture low for long once the load
// goes: the wait before a step is tried again stops doubling at a minute.
TEST(DrawScale, AFailedShareIsTriedAgainWithinAMinuteAfterAnyStretch) {
    for (const float heavySeconds : {300.0f, 1200.0f}) {
        DrawScale s;
        s.floor = 0.5f;
        const ScaleRun heavy = Play(s, Renderer{84, 0, true}, heavySeconds);
        ASSERT_LT(heavy.last, 0.85f);
        ASSERT_GE(heavy.turns, 3) << "the stretch should fail raises again and again";
        // A frame that holds real time at full size, as level 1 after the boss.
        const ScaleRun light = Play(s, Renderer{30}, 64 + 30);
        EXPECT_FLOAT_EQ(light.last, 1.0f) << "after " << heavySeconds << " s of failed raises";
    }
}

// A 3x phone's canvas at the cap of two device pixels a CSS pixel: when even
// the scene at one CSS pixel does not hold real time, the canvas itself gets
// coarser, in quarter steps down to one device pixel a CSS pixel, before
// the scene goes under one; with room it all comes back, the canvas first.
TEST(DrawScale, ADenseCanvasGetsCoarserOnlyOnceTheSceneIsAtOneWindowPixel) {
    struct Case {
        const char* what;
        Renderer frame;
        float ratioLow, ratioHigh, shareLow, shareHigh;
    } cases[] = {
        {"room: the whole canvas", {30, 0.6f}, 2, 2, 1, 1},
        {"the scene's pixels too dear: one CSS pixel a scene pixel",
         {120, 0.1f},
         2,
         2,
         0.5f,
         0.75f},
        // Level 1 at 3x in headless Chromium: 17 fps at 2x with the scene at its floor.
        {"the canvas's own pixels too dear", {110, 0.6f}, 1.25f, 1.5f, 0.66f, 0.8f},
        {"nothing holds: one device pixel a CSS pixel, the scene at its floor",
         {900, 0.6f},
         1,
         1,
         0.5f,
         0.5f},
    };
    for (const Case& c : cases) {
        DrawScale s;
        s.floor = 0.5f;
        s.multisampling = false;
        s.topRatio = 2;
        const ScaleRun r = Play(s, c.frame, 300);
        EXPECT_GE(r.lastRatio, c.ratioLow) << c.what;
        EXPECT_LE(r.lastRatio, c.ratioHigh) << c.what;
        EXPECT_GE(r.last, c.shareLow) << c.what;
        EXPECT_LE(r.last, c.shareHigh) << c.what;
        EXPECT_TRUE(r.sceneFirst) << c.what
                                  << ": the canvas got coarser with the scene above one CSS pixel";
        EXPECT_LE(r.turns, 6) << c.what << ": pumps between sizes";
        const ScaleRun back = Play(s, Renderer{20, 0.6f}, 120);
        EXPECT_FLOAT_EQ(back.lastRatio, 2) << c.what;
        EXPECT_FLOAT_EQ(back.last, 1) << c.what;
    }
}

TEST(DrawScale, FixedShareIgnoresFrameTimes) {
    DrawScale s;
    s.fixed = 0.7f;
    s.topRatio = 2;
    for (int i = 0; i < 600; ++i) s.Frame(0.2f, Longest());
    EXPECT_FLOAT_EQ(s.share(), 0.7f);
    EXPECT_FLOAT_EQ(s.ratio(), 2) << "a fixed share keeps the whole canvas";
    EXPECT_TRUE(s.multisample()) << "a picture is drawn as a window shows that share";
    s.fixed = 3;
    EXPECT_FLOAT_EQ(s.share(), 1.0f) << "never above full resolution";
    s.multisampling = false;
    EXPECT_FALSE(s.multisample());
}

}  // namespace
