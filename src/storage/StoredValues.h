#pragma once
// Every stored entry the game reads or writes goes through one of these: each
// knows its key and the range the game can play with, and brings whatever a
// damaged or edited store holds into that range. Absent entries give the
// defaults. Nothing above storage/ writes the store itself.
#include <cstdint>
#include <map>
#include <string>

namespace storage {

// The highest level the game represents: every sum and product made of a
// level (the catalogue's seeds 3 x level + k, ball counts, the map's span,
// score per ball in 64 bits) stays far inside its type.
inline constexpr int kMaxLevel = 100'000'000;
// The most of any bought or earned count (balls added, upgrades bought).
inline constexpr int kMaxCount = 100'000'000;

int StoredLevel();           // 1 .. kMaxLevel, default 1
int StoredMaxPassedLevel();  // 0 .. kMaxLevel, default 0
// Not below 0; the single-int entry of older stores is the default.
std::int64_t StoredBestScore();
int StoredBallsAdded();  // 0 .. kMaxCount
// 0 .. skinCount - 1 (0 when there are no skins).
int StoredSelectedSkinId(int skinCount);
int StoredBallsUpgrades();        // keys::BallsCnt: 0 .. kMaxCount
int StoredOfflineUpgrades();      // keys::AdditionalOffline: 0 .. kMaxCount
std::int64_t StoredTotalMoney();  // not below 0
// Any minute is a reading; the difference to now is taken with wrapping.
std::int32_t StoredOfflineTimestamp(std::int32_t defaultValue);

bool StoredSoundOn();  // on when absent

// a + b, held inside 0 .. kMaxCount.
int AddCount(int count, int added);

// A level passed: the highest passed level and the level to play next, in
// one commit (a stop between two would leave a passed level with no level).
void StoreLevelPassed(int maxPassedLevel, int nextLevel);
// The level to play next alone (a headless run placing itself).
void StoreLevel(int level);
// Both set at once, as the developer panel and the screen pictures do.
void StoreLevelAndPassed(int level, int maxPassedLevel);
void StoreBestScore(std::int64_t score);
void StoreBallsAdded(int count);
void StoreSelectedSkinId(int id);
void StoreBallsUpgrades(int count);
void StoreOfflineUpgrades(int count);
void StoreTotalMoney(std::int64_t money);
void StoreOfflineTimestamp(std::int32_t minutes);
void StoreSoundOn(bool on);
// The entries a recorded run started from, in one commit.
void RestoreEntries(const std::map<std::string, int>& ints,
                    const std::map<std::string, std::string>& texts);
// One int under any key, as a browser test sets a store up.
void StoreRawInt(const std::string& key, int value);

}  // namespace storage
