#pragma once
// Every stored entry the game reads goes through one of these: each knows its
// key and the range the game can play with, and brings whatever a damaged or
// edited store holds into that range. Absent entries give the defaults.
#include <cstdint>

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
int StoredBallsUpgrades();        // "BallsCnt": 0 .. kMaxCount
int StoredOfflineUpgrades();      // "AdditionalOffline": 0 .. kMaxCount
std::int64_t StoredTotalMoney();  // not below 0
// Any minute is a reading; the difference to now is taken with wrapping.
std::int32_t StoredOfflineTimestamp(std::int32_t defaultValue);

// a + b, held inside 0 .. kMaxCount.
int AddCount(int count, int added);

}  // namespace storage
