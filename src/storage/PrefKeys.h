#pragma once
// Keys of every stored entry. Case-sensitive and stored exactly as written.
namespace keys {
inline constexpr const char* Level = "Level";
inline constexpr const char* MaxPassedLevel = "MaxPassedLevel";
inline constexpr const char* BestScore = "BestScore";
inline constexpr const char* BallsAdded = "BallsAdded";
inline constexpr const char* SelectedSkinId = "SelectedSkinId";
// The idle-income keys live in IncrementalFeature's statics; same texts.
inline constexpr const char* BallsCnt = "BallsCnt";
inline constexpr const char* AdditionalOffline = "AdditionalOffline";
inline constexpr const char* TotalMoney = "TotalMoney";
inline constexpr const char* OfflineTimestamp = "OfflineTimestamp";
// Where a level was left mid-way (SubLevelResume).
inline constexpr const char* ResumeLevel = "ResumeLevel";
inline constexpr const char* ResumePassed = "ResumePassed";
inline constexpr const char* ResumeScore = "ResumeScore";
inline constexpr const char* ResumeLevelScore = "ResumeLevelScore";
}  // namespace keys
