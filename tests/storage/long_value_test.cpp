/*
 * Checks that a 64-bit value survives being stored as two 32-bit integers, and that minutes
 * counted in single precision come out in steps of two. The storage tests run on MemoryStore,
 * which opens an empty store for each of them, so no key carries over. The minutes test needs no
 * store.
 */
#include <gtest/gtest.h>

#include "engine/platform/Preferences.h"
#include "storage/LongValue.h"

using engine::Preferences;

namespace {
struct MemoryStore : ::testing::Test {
    void SetUp() override { Preferences::Open(":memory:"); }
    void TearDown() override { Preferences::Close(); }
};
}  // namespace

TEST_F(MemoryStore, LongValuesSplitIntoTwoSignedHalves) {
    struct Case {
        std::int64_t value;
        int low, high;
    };
    // 5000000000 is 1 * 2^32 + 705032704. The low half of 3000000000 has its top bit set, so it
    // reads as 3000000000 - 2^32 = -1294967296.
    for (const Case& c :
         {Case{5000000000LL, 705032704, 1}, Case{3000000000LL, -1294967296, 0}, Case{-1, -1, -1},
          Case{0, 0, 0}, Case{INT64_MIN, 0, INT32_MIN}, Case{INT64_MAX, -1, INT32_MAX}}) {
        storage::WriteLong("TotalMoney", c.value);
        // 99 is the fallback and tells a missing key from a stored 0.
        EXPECT_EQ(Preferences::ReadInt("TotalMoney_lowBits", 99), c.low) << c.value;
        EXPECT_EQ(Preferences::ReadInt("TotalMoney_highBits", 99), c.high) << c.value;
        EXPECT_EQ(Preferences::ReadInt("TotalMoney", 99), 99) << "nothing under the base key";
        EXPECT_EQ(storage::ReadLong("TotalMoney", 0), c.value);
    }
}

TEST_F(MemoryStore, EachHalfFallsBackToItsOwnHalfOfTheDefault) {
    EXPECT_EQ(storage::ReadLong("TotalMoney", 0), 0);
    EXPECT_EQ(storage::ReadLong("X", -7), -7);
    Preferences::WriteInt("BestScore_lowBits", 7);
    // Only the low half is stored. The high half comes from the default: 0 for 1234, and 1 for
    // 5000000000.
    EXPECT_EQ(storage::ReadLong("BestScore", 1234), 7);
    EXPECT_EQ(storage::ReadLong("BestScore", 5000000000LL), (1LL << 32) | 7);
}

TEST(OfflineMinutes, SinglePrecisionMinutesAreEvenInThe2020s) {
    // 2026-12-23 02:11:00 local, as milliseconds of wall clock since 1970.
    const double ms = 1798078260000.0;
    const int m = storage::MinutesFromLocalMillis(ms);
    // Between 2^24 and 2^25 neighbouring floats are 2 apart, so an odd count of minutes cannot be
    // held.
    EXPECT_GT(m, 1 << 24);
    EXPECT_LT(m, 1 << 25);
    EXPECT_EQ(m % 2, 0);
    // Within about a minute of the exact count; steps of two.
    EXPECT_NEAR(m, ms / 60000.0, 2.0);
    EXPECT_EQ(storage::MinutesFromLocalMillis(ms + 60000.0 * 2) - m, 2);
    EXPECT_EQ(storage::MinutesFromLocalMillis(0), 0);
}
