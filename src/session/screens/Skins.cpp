// The skins menu, with the skins of twelve passed levels to choose from.
#include "common/Cohort.h"
#include "engine/scene/Scene.h"
#include "progression/SkinsFeature.h"
#include "session/GameSession.h"
#include "session/screens/ShownScreen.h"
#include "storage/StoredValues.h"

const ShownScreen skinsScreen{
    .name = "skins",
    .prepare =
        [] {
            AddLaunchCohortFlag(cohort::BSkins);
            // Only raises the passed level: 5 becomes 12, while 20 stays. The level to play next
            // is written back as it was read.
            if (storage::StoredMaxPassedLevel() < 12)
                storage::StoreLevelAndPassed(storage::StoredLevel(), 12);
        },
    .enter =
        [](ScreenReach& r) {
            // Without a SkinsFeature in the scene nothing opens, yet the step still returns true.
            if (auto* skins = r.session.scene().FindObjectOfType<SkinsFeature>()) skins->OpenMenu();
            return true;
        },
    .pictures = {{"panel-skins", 1.0f, "skins", ""}},
};
