// The drawing scale against a frame whose cost grows with its pixels: it
// must settle where the frames fit, stay within its bounds, come back to
// full resolution when there is room, and not pump between two sizes.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/DrawScale.h"

using engine::DrawScale;

namespace {

constexpr float kBudget = 1.0f / 60;

// A renderer whose frame fits the budget up to share `fits`; the frame time
// grows with the share squared, and never below the budget (vsync).
float FrameTime(float share, float fits) {
    const float t = kBudget * (share / fits) * (share / fits);
    return std::max(t, kBudget);
}

struct ScaleRun {
    float last = 1;
    float lowest = 1;
    int turns = 0;  // changes between going up and going down
};

ScaleRun Play(DrawScale& s, float fits, float seconds) {
    ScaleRun r;
    int direction = 0;
    for (float t = 0; t < seconds;) {
        const float dt = FrameTime(s.share(), fits);
        const float before = s.share();
        s.Frame(dt, kBudget);
        t += dt;
        const float now = s.share();
        const int d = now > before ? 1 : now < before ? -1 : 0;
        if (d != 0 && direction != 0 && d != direction) ++r.turns;
        if (d != 0) direction = d;
        r.lowest = std::min(r.lowest, now);
    }
    r.last = s.share();
    return r;
}

TEST(DrawScale, SettlesWhereFramesFitWithoutPumping) {
    struct Case {
        float fits, floor, settleLow, settleHigh;
    } cases[] = {
        {2.0f, 0.5f, 1.0f, 1.0f},    // room to spare: full resolution throughout
        {0.8f, 0.5f, 0.65f, 0.87f},  // about the largest share that fits
        {0.3f, 0.5f, 0.5f, 0.5f},    // never fits: held at the floor, not under it
    };
    for (const Case& c : cases) {
        DrawScale s;
        s.floor = c.floor;
        const ScaleRun r = Play(s, c.fits, 300);
        EXPECT_GE(r.last, c.settleLow) << "fits " << c.fits;
        EXPECT_LE(r.last, c.settleHigh) << "fits " << c.fits;
        EXPECT_GE(r.lowest, c.floor) << "fits " << c.fits;
        EXPECT_LE(r.turns, 12) << "fits " << c.fits << ": pumps between sizes";
    }
}

TEST(DrawScale, FallsFastAndReturnsToFullWhenThereIsRoom) {
    DrawScale s;
    s.floor = 0.5f;
    // A heavy moment: frames over ten times too long reach the floor within a few seconds.
    Play(s, 0.3f, 4);
    EXPECT_FLOAT_EQ(s.share(), 0.5f);
    // The load goes: back to full resolution, in steps.
    const ScaleRun r = Play(s, 5, 40);
    EXPECT_FLOAT_EQ(r.last, 1.0f);
}

TEST(DrawScale, FixedShareIgnoresFrameTimes) {
    DrawScale s;
    s.fixed = 0.7f;
    for (int i = 0; i < 600; ++i) s.Frame(0.2f, kBudget);
    EXPECT_FLOAT_EQ(s.share(), 0.7f);
    s.fixed = 3;
    EXPECT_FLOAT_EQ(s.share(), 1.0f) << "never above full resolution";
}

}  // namespace
