#pragma once
// Where a level was left: each passed sub-level stores its level number, how
// many sub-levels are behind and the scores at that moment, so a player who
// leaves mid-level (a reload, a discarded tab, a closed app) starts again at
// the sub-level reached instead of the level's first maze. Its own keys: the
// stored level and best score keep their meaning, older stores load as before.
#include <cstdint>
#include <optional>

struct SubLevelResume {
    int passed = 0;  // sub-levels behind the player, 1 .. count - 1
    std::int64_t score = 0;
    std::int64_t levelScore = 0;

    // Called when sub-level `passed` of `level` is behind and more follow.
    static void Save(int level, const SubLevelResume& at);
    // The level is over: nothing to come back to.
    static void Clear();
    // The saved place in `level` (of `subLevelsCnt` sub-levels), when there
    // is a sound one for exactly that level.
    static std::optional<SubLevelResume> Load(int level, int subLevelsCnt);
};
