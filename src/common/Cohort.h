#pragma once
// Feature switches by cohort: a flag is on when the publisher's cohort text
// exists and contains it as an exact, case-sensitive substring.
#include <string>

bool HasCohortFlag(const std::string& flag);

// Every flag the game reads, the one place their texts are written: the
// publisher hands them out, so none of them may change.
namespace cohort {
inline constexpr const char* Follow = "Follow";
inline constexpr const char* Filled = "Filled";
inline constexpr const char* Corners = "Corners";
inline constexpr const char* Backsides = "Backsides";
inline constexpr const char* NoDeadend = "No Deadend";
inline constexpr const char* NewStyle = "New Style";
inline constexpr const char* Fog = "Fog";
inline constexpr const char* Incremental = "Incremental";
inline constexpr const char* BSkins = "BSkins";
inline constexpr const char* FinishFX = "FinishFX";
inline constexpr const char* HelperV2 = "HelperV2";
inline constexpr const char* BowlEnding = "Bowl Ending";
inline constexpr const char* ScalesEnding = "Scales Ending";
}  // namespace cohort
