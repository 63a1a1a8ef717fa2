/*
 * Feeds a fresh clock one ordinary frame, then one odd measured time, and checks both that frame's
 * delta and the running total; a last ordinary frame shows that the total is still finite.
 */
#include "engine/platform/Clock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

// Whatever a frame's measured time is, the game time stays a number and
// never runs backwards or leaps.
TEST(Clock, AFrameTimeThatIsNoNumberCountsAsNoTime) {
    struct Case {
        float dt, expected;
    };
    const float inf = std::numeric_limits<float>::infinity();
    for (const Case& c : std::vector<Case>{{1.0f / 60, 1.0f / 60},
                                           {std::nanf(""), 0},
                                           {-std::nanf(""), 0},
                                           {inf, engine::Clock::kMaxDeltaTime},
                                           {-inf, 0},
                                           {-1, 0},
                                           {5, engine::Clock::kMaxDeltaTime}}) {
        engine::Clock clock;
        clock.AdvanceFrame(1.0f / 60);
        clock.AdvanceFrame(c.dt);
        // The expected value is never NaN, and NaN equals nothing, so a NaN that got through would
        // fail here.
        EXPECT_EQ(clock.deltaTime(), c.expected) << c.dt;
        EXPECT_FLOAT_EQ(static_cast<float>(clock.time()), 1.0f / 60 + c.expected) << c.dt;
        clock.AdvanceFrame(1.0f / 60);
        EXPECT_TRUE(std::isfinite(clock.time())) << "after " << c.dt;
    }
}
