// The drawing scale against a frame whose cost grows with its pixels: it
// must settle where the frames fit, stay within its bounds, come back to
// the whole picture when there is room, and not pump between two sizes.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/render/DrawScale.h"

using engine::DrawScale;

namespace {

constexpr float kBudget = 1.0f / 60;

// A renderer whose frame fits the budget up to share `fits`; the frame time
// grows with the share squared, by half again when multisampled (as under
// the software renderer), and is never below the budget (vsync).
float FrameTime(const DrawScale& s, float fits) {
    const float share = s.share();
    const float t = kBudget * (share / fits) * (share / fits) * (s.multisample() ? 1.5f : 1);
    return std::max(t, kBudget);
}

struct ScaleRun {
    float last = 1;
    bool multisampled = true;
    float lowest = 1;
    int turns = 0;  // changes between going up and going down, after the first two minutes
};

ScaleRun Play(DrawScale& s, float fits, float seconds) {
    ScaleRun r;
    int direction = 0;
    for (float t = 0; t < seconds;) {
        const float dt = FrameTime(s, fits);
        const float before = s.share() + (s.multisample() ? 1 : 0);
        s.Frame(dt, kBudget);
        t += dt;
        const float now = s.share() + (s.multisample() ? 1 : 0);
        const int d = now > before ? 1 : now < before ? -1 : 0;
        if (d != 0 && direction != 0 && d != direction && t > 120) ++r.turns;
        if (d != 0) direction = d;
        r.lowest = std::min(r.lowest, s.share());
    }
    r.last = s.share();
    r.multisampled = s.multisample();
    return r;
}

TEST(DrawScale, SettlesWhereFramesFitWithoutPumping) {
    struct Case {
        float fits, floor, settleLow, settleHigh;
        bool multisampled;
    } cases[] = {
        {2.0f, 0.5f, 1.0f, 1.0f, true},     // room to spare: the whole picture throughout
        {1.1f, 0.5f, 1.0f, 1.0f, false},    // full resolution fits, multisampled it does not
        {0.8f, 0.5f, 0.65f, 0.87f, false},  // about the largest share that fits
        {0.3f, 0.5f, 0.5f, 0.5f, false},    // never fits: held at the floor, not under it
    };
    for (const Case& c : cases) {
        DrawScale s;
        s.floor = c.floor;
        const ScaleRun r = Play(s, c.fits, 300);
        EXPECT_GE(r.last, c.settleLow) << "fits " << c.fits;
        EXPECT_LE(r.last, c.settleHigh) << "fits " << c.fits;
        EXPECT_GE(r.lowest, c.floor) << "fits " << c.fits;
        EXPECT_EQ(r.multisampled, c.multisampled) << "fits " << c.fits;
        // Settled, a share that ran long is tried again once a minute at most.
        EXPECT_LE(r.turns, 6) << "fits " << c.fits << ": pumps between sizes";
    }
}

TEST(DrawScale, FallsFastAndReturnsToFullWhenThereIsRoom) {
    DrawScale s;
    s.floor = 0.5f;
    // A heavy moment: frames over ten times too long reach the floor within a few seconds.
    Play(s, 0.3f, 4);
    EXPECT_FLOAT_EQ(s.share(), 0.5f);
    EXPECT_FALSE(s.multisample());
    // The load goes: back to the whole picture, in steps.
    const ScaleRun r = Play(s, 5, 40);
    EXPECT_FLOAT_EQ(r.last, 1.0f);
    EXPECT_TRUE(r.multisampled);
}

TEST(DrawScale, FixedShareIgnoresFrameTimes) {
    DrawScale s;
    s.fixed = 0.7f;
    for (int i = 0; i < 600; ++i) s.Frame(0.2f, kBudget);
    EXPECT_FLOAT_EQ(s.share(), 0.7f);
    EXPECT_FALSE(s.multisample());
    s.fixed = 3;
    EXPECT_FLOAT_EQ(s.share(), 1.0f) << "never above full resolution";
    EXPECT_TRUE(s.multisample()) << "a picture at full resolution is multisampled";
    s.multisampling = false;
    EXPECT_FALSE(s.multisample());
}

}  // namespace
