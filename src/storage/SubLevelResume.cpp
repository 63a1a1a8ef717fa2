/*
 * Saves, clears and reloads the place reached inside a level. The ResumeLevel entry marks whether
 * the others count: 0 means nothing is saved, and Load uses them only when it equals the level
 * asked for.
 */
#include "storage/SubLevelResume.h"

#include "engine/platform/Preferences.h"
#include "storage/LongValue.h"
#include "storage/PrefKeys.h"

using engine::Preferences;

void SubLevelResume::Save(int level, const SubLevelResume& at) {
    // The level number last: a save cut short is never taken for a whole one.
    Preferences::WriteInt(keys::ResumeLevel, 0);
    Preferences::WriteInt(keys::ResumePassed, at.passed);
    storage::WriteLong(keys::ResumeScore, at.score);
    storage::WriteLong(keys::ResumeLevelScore, at.levelScore);
    Preferences::WriteInt(keys::ResumeLevel, level);
}

void SubLevelResume::Clear() {
    // Skips the write when nothing is saved.
    if (Preferences::ReadInt(keys::ResumeLevel, 0) != 0)
        Preferences::WriteInt(keys::ResumeLevel, 0);
}

std::optional<SubLevelResume> SubLevelResume::Load(int level, int subLevelsCnt) {
    // 0 is the empty mark, so a level below 1 must not match it.
    if (level < 1 || Preferences::ReadInt(keys::ResumeLevel, 0) != level) return std::nullopt;
    SubLevelResume at;
    at.passed = Preferences::ReadInt(keys::ResumePassed, 0);
    at.score = storage::ReadLong(keys::ResumeScore, 0);
    at.levelScore = storage::ReadLong(keys::ResumeLevelScore, 0);
    // Of 3 sub-levels, 1 or 2 passed is accepted, 0 or 3 refused. The level's score is part of the
    // total, so it cannot exceed it.
    const bool sound = at.passed >= 1 && at.passed < subLevelsCnt && at.score >= 0 &&
                       at.levelScore >= 0 && at.levelScore <= at.score;
    if (!sound) return std::nullopt;
    return at;
}
