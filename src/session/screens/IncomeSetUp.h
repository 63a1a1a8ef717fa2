#pragma once
// The idle income switched on, with money enough for an upgrade.
#include "common/Cohort.h"
#include "progression/IncrementalFeature.h"
#include "session/screens/ShownScreen.h"
#include "storage/StoredValues.h"

inline void PrepareIncome() {
    AddLaunchCohortFlag(cohort::Incremental);
    if (IncrementalFeature::GetTotalMoney() < 2500) storage::StoreTotalMoney(2500);
}
