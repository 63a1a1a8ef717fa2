/*
 * Checks the seeded generator's repeatability and range bounds, then the HSV conversion. The
 * generator is one shared static state, so each test seeds it first and does not depend on what
 * ran before.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/platform/SeededRandom.h"
#include "engine/scene/Math.h"

using engine::SeededRandom;

TEST(SeededRandom, SameSeedSameDrawsAndNeighbouringSeedsDiffer) {
    SeededRandom::Seed(42);
    std::vector<std::uint32_t> a;
    for (int i = 0; i < 16; ++i) a.push_back(SeededRandom::NextUInt());
    SeededRandom::Seed(42);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(SeededRandom::NextUInt(), a[i]);
    SeededRandom::Seed(43);
    EXPECT_NE(SeededRandom::NextUInt(), a[0]);
}

TEST(SeededRandom, RangesKeepTheirBounds) {
    SeededRandom::Seed(7);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        const int v = SeededRandom::RangeInt(-2, 3);
        ASSERT_GE(v, -2);
        ASSERT_LT(v, 3);
        seen.insert(v);
        const float f = SeededRandom::RangeFloat(-1, 1);
        ASSERT_GE(f, -1);
        ASSERT_LE(f, 1);
    }
    // Five values, -2 to 2: with the maximum excluded, 2000 draws must hit each of them.
    EXPECT_EQ(seen.size(), 5u);
    // Equal bounds still draw once and give min.
    SeededRandom::Seed(7);
    EXPECT_EQ(SeededRandom::RangeInt(4, 4), 4);
    const auto afterOne = SeededRandom::GetState();
    SeededRandom::Seed(7);
    SeededRandom::NextUInt();
    // An empty range must use up one draw like any other, or every later number of the same seed
    // would shift.
    EXPECT_EQ(SeededRandom::GetState().w, afterOne.w);
    // Reversed bounds run downward from min, excluding max.
    for (int i = 0; i < 200; ++i) {
        const int v = SeededRandom::RangeInt(5, 2);
        ASSERT_GT(v, 2);
        ASSERT_LE(v, 5);
    }
    EXPECT_EQ(SeededRandom::RangeFloat(3, 3), 3);
}

// Both bounds are included: over enough draws the maximum itself comes up.
TEST(SeededRandom, RangeFloatReachesItsMaximum) {
    SeededRandom::Seed(1);
    bool reached = false;
    // Up to 67,108,864 draws, ending at the first exact 5.
    for (int i = 0; i < (1 << 26) && !reached; ++i) reached = SeededRandom::RangeFloat(2, 5) == 5;
    EXPECT_TRUE(reached);
}

// Hue runs from 0 to 1 and wraps, so 1 is red again; with no saturation the hue is irrelevant and
// the value gives a grey.
TEST(Colour, HsvCornersMapToPrimaries) {
    auto eq = [](engine::Rgba a, engine::Rgba b) {
        return std::abs(a.r - b.r) < 1e-5 && std::abs(a.g - b.g) < 1e-5 &&
               std::abs(a.b - b.b) < 1e-5;
    };
    EXPECT_TRUE(eq(engine::HSVToRGB(0, 1, 1), {1, 0, 0, 1}));
    EXPECT_TRUE(eq(engine::HSVToRGB(1.0f / 3, 1, 1), {0, 1, 0, 1}));
    EXPECT_TRUE(eq(engine::HSVToRGB(2.0f / 3, 1, 1), {0, 0, 1, 1}));
    EXPECT_TRUE(eq(engine::HSVToRGB(1, 1, 1), {1, 0, 0, 1}));
    EXPECT_TRUE(eq(engine::HSVToRGB(0.5f, 0, 0.5f), {0.5f, 0.5f, 0.5f, 1}));
}
