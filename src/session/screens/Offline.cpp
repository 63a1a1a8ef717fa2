// The offline-income pop-up: the last check an hour ago, so it shows what
// was earned since.
#include "engine/platform/Clock.h"
#include "session/screens/IncomeSetUp.h"
#include "storage/LongValue.h"

const ShownScreen offlineScreen{
    .name = "offline",
    .prepare =
        [] {
            PrepareIncome();
            const int now =
                storage::MinutesFromLocalMillis(engine::Clock::RealLocalMillisSinceEpoch());
            storage::StoreOfflineTimestamp(now - 60);
        },
    .pictures = {{"panel-offline", 1.0f, "offline", ""}},
};
