/*
 * Reads stored entries and clamps them on the way out, so callers get values in range. The store
 * itself is left unchanged.
 */
#include "storage/StoredValues.h"

#include <algorithm>

#include "engine/platform/Preferences.h"
#include "storage/LongValue.h"
#include "storage/PrefKeys.h"

namespace storage {

using engine::Preferences;

namespace {

int IntIn(const char* key, int defaultValue, int min, int max) {
    return std::clamp(Preferences::ReadInt(key, defaultValue), min, max);
}

std::int64_t NotNegative(std::int64_t value) { return std::max<std::int64_t>(0, value); }

}  // namespace

int StoredLevel() { return IntIn(keys::Level, 1, 1, kMaxLevel); }
int StoredMaxPassedLevel() { return IntIn(keys::MaxPassedLevel, 0, 0, kMaxLevel); }

std::int64_t StoredBestScore() {
    const std::int64_t older = Preferences::ReadInt(keys::BestScore, 0);
    // The older int serves as the default of both halves, so it is used whole until the split
    // entries exist.
    return NotNegative(ReadLong(keys::BestScore, older));
}

int StoredBallsAdded() { return IntIn(keys::BallsAdded, 0, 0, kMaxCount); }

int StoredSelectedSkinId(int skinCount) {
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp does
    // not allow.
    return IntIn(keys::SelectedSkinId, 0, 0, std::max(0, skinCount - 1));
}

int StoredBallsUpgrades() { return IntIn(keys::BallsCnt, 0, 0, kMaxCount); }
int StoredOfflineUpgrades() { return IntIn(keys::AdditionalOffline, 0, 0, kMaxCount); }
std::int64_t StoredTotalMoney() { return NotNegative(ReadLong(keys::TotalMoney, 0)); }

std::int32_t StoredOfflineTimestamp(std::int32_t defaultValue) {
    return Preferences::ReadInt(keys::OfflineTimestamp, defaultValue);
}

int AddCount(int count, int added) {
    // Widened before adding: two counts of 2,000,000,000 would overflow an int, but here they end
    // at kMaxCount.
    const std::int64_t sum = static_cast<std::int64_t>(count) + added;
    return static_cast<int>(std::clamp<std::int64_t>(sum, 0, kMaxCount));
}

}  // namespace storage
