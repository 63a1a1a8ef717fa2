/*
 * Maps each stored entry to a typed read and write over Preferences. Reads do the repairing:
 * levels, counts and the skin id are clamped to their ranges, and the 64-bit amounts are raised to
 * at least zero. Writes pass their value on unchecked, so a caller that adds to a count bounds it
 * first with AddCount. Entries that belong together are written under one Transaction.
 */
#include "storage/StoredValues.h"

#include <algorithm>

#include "engine/platform/Preferences.h"
#include "storage/LongValue.h"
#include "storage/PrefKeys.h"

namespace storage {

using engine::Preferences;

namespace {

// The default is clamped too. min must not exceed max, or std::clamp is undefined.
int IntIn(const char* key, int defaultValue, int min, int max) {
    return std::clamp(Preferences::ReadInt(key, defaultValue), min, max);
}

std::int64_t NotNegative(std::int64_t value) { return std::max<std::int64_t>(0, value); }

}  // namespace

int StoredLevel() { return IntIn(keys::Level, 1, 1, kMaxLevel); }
int StoredMaxPassedLevel() { return IntIn(keys::MaxPassedLevel, 0, 0, kMaxLevel); }

std::int64_t StoredBestScore() {
    // WriteLong leaves the plain key alone, so an older store's single int can serve as the
    // default. With 1500 there and no halves, the result is 1500; once both halves are written,
    // they decide and the old int no longer counts.
    const std::int64_t older = Preferences::ReadInt(keys::BestScore, 0);
    return NotNegative(ReadLong(keys::BestScore, older));
}

int StoredBallsAdded() { return IntIn(keys::BallsAdded, 0, 0, kMaxCount); }

int StoredSelectedSkinId(int skinCount) {
    // With no skins, skinCount - 1 would be -1, below the minimum; the inner max keeps the range
    // at 0 .. 0.
    return IntIn(keys::SelectedSkinId, 0, 0, std::max(0, skinCount - 1));
}

int StoredBallsUpgrades() { return IntIn(keys::BallsCnt, 0, 0, kMaxCount); }
int StoredOfflineUpgrades() { return IntIn(keys::AdditionalOffline, 0, 0, kMaxCount); }
std::int64_t StoredTotalMoney() { return NotNegative(ReadLong(keys::TotalMoney, 0)); }

std::int32_t StoredOfflineTimestamp(std::int32_t defaultValue) {
    return Preferences::ReadInt(keys::OfflineTimestamp, defaultValue);
}

bool StoredSoundOn() { return Preferences::ReadInt(keys::SoundOn, 1) != 0; }

int AddCount(int count, int added) {
    // Summed in 64 bits because two large ints could overflow: 100,000,000 + 2,147,483,647 comes
    // out as kMaxCount, and 3 + -5 as 0.
    const std::int64_t sum = static_cast<std::int64_t>(count) + added;
    return static_cast<int>(std::clamp<std::int64_t>(sum, 0, kMaxCount));
}

void StoreLevelPassed(int maxPassedLevel, int nextLevel) {
    // Has to be a named local: it lives until the function returns and so spans both writes, where
    // an unnamed temporary would end before the first.
    Preferences::Transaction both;
    Preferences::WriteInt(keys::MaxPassedLevel, maxPassedLevel);
    Preferences::WriteInt(keys::Level, nextLevel);
}

void StoreLevel(int level) { Preferences::WriteInt(keys::Level, level); }

void StoreLevelAndPassed(int level, int maxPassedLevel) {
    Preferences::Transaction both;
    Preferences::WriteInt(keys::Level, level);
    Preferences::WriteInt(keys::MaxPassedLevel, maxPassedLevel);
}

void StoreBestScore(std::int64_t score) { WriteLong(keys::BestScore, score); }
void StoreBallsAdded(int count) { Preferences::WriteInt(keys::BallsAdded, count); }
void StoreSelectedSkinId(int id) { Preferences::WriteInt(keys::SelectedSkinId, id); }
void StoreBallsUpgrades(int count) { Preferences::WriteInt(keys::BallsCnt, count); }
void StoreOfflineUpgrades(int count) { Preferences::WriteInt(keys::AdditionalOffline, count); }
void StoreTotalMoney(std::int64_t money) { WriteLong(keys::TotalMoney, money); }
void StoreOfflineTimestamp(std::int32_t minutes) {
    Preferences::WriteInt(keys::OfflineTimestamp, minutes);
}
void StoreSoundOn(bool on) { Preferences::WriteInt(keys::SoundOn, on ? 1 : 0); }

void RestoreEntries(const std::map<std::string, int>& ints,
                    const std::map<std::string, std::string>& texts) {
    // Covers both loops. Keys in neither map keep what they hold, as nothing is cleared here.
    Preferences::Transaction together;
    for (const auto& [k, v] : ints) Preferences::WriteInt(k, v);
    for (const auto& [k, v] : texts) Preferences::WriteText(k, v);
}

// No range check here; the typed reads above clamp a wild value when it is read back.
void StoreRawInt(const std::string& key, int value) { Preferences::WriteInt(key, value); }

}  // namespace storage
