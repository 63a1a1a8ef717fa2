/*
 * Adds amounts through IncrementalFeature and checks the balance both as a whole and as the two
 * 32-bit halves kept in Preferences.
 */
#include <gtest/gtest.h>

#include "engine/platform/Preferences.h"
#include "engine/scene/Scene.h"
#include "progression/IncrementalFeature.h"
#include "storage/LongValue.h"

using namespace engine;

TEST(Money, AddMoneyCreditsTheStored64BitBalanceWhateverTheCohort) {
    Preferences::Open(":memory:");
    EXPECT_EQ(IncrementalFeature::TotalMoney, "TotalMoney");
    EXPECT_EQ(IncrementalFeature::BallsCnt, "BallsCnt");
    EXPECT_EQ(IncrementalFeature::AdditionalOffline, "AdditionalOffline");
    EXPECT_EQ(IncrementalFeature::OfflineTimestamp, "OfflineTimestamp");
    Scene scene;
    auto* feature = scene.CreateObject("Incremental")->AddComponent<IncrementalFeature>();
    EXPECT_EQ(IncrementalFeature::GetTotalMoney(), 0);
    // Too large for a signed 32-bit number, so a narrowed sum would show.
    feature->AddMoney(3'000'000'000);
    feature->AddMoney(600);
    feature->AddMoney(-100);
    EXPECT_EQ(IncrementalFeature::GetTotalMoney(), 3'000'000'500);
    // The total is below 2^32, so the high half is 0. Each fallback differs from the expected
    // value, so a missing key fails.
    EXPECT_EQ(Preferences::ReadInt("TotalMoney_highBits", -1), 0);
    EXPECT_EQ(Preferences::ReadInt("TotalMoney_lowBits", 0), storage::LowBits(3'000'000'500));
    Preferences::Close();
}
