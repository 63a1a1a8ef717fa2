#pragma once
// Keys of every stored entry: the one place their texts are written. They are
// case-sensitive and stored exactly as written; a store of an older build is
// read through the same texts, so none of them may change.
namespace keys {
inline constexpr const char* Level = "Level";
inline constexpr const char* MaxPassedLevel = "MaxPassedLevel";
inline constexpr const char* BestScore = "BestScore";
inline constexpr const char* BallsAdded = "BallsAdded";
inline constexpr const char* SelectedSkinId = "SelectedSkinId";
// The idle-income keys; IncrementalFeature's statics of the same names hold them.
inline constexpr const char* BallsCnt = "BallsCnt";
inline constexpr const char* AdditionalOffline = "AdditionalOffline";
inline constexpr const char* TotalMoney = "TotalMoney";
inline constexpr const char* OfflineTimestamp = "OfflineTimestamp";
// The sound switch of the start menu: 1 on (also when absent), 0 off.
inline constexpr const char* SoundOn = "SoundOn";
// Where a level was left mid-way (SubLevelResume).
inline constexpr const char* ResumeLevel = "ResumeLevel";
inline constexpr const char* ResumePassed = "ResumePassed";
inline constexpr const char* ResumeScore = "ResumeScore";
inline constexpr const char* ResumeLevelScore = "ResumeLevelScore";
}  // namespace keys
