#pragma once
// Idle income: the money balance every player earns from level scores.
// For now only the balance and AddMoney; the upgrades, the animated
// balance and the offline earnings come with the idle-income work.
#include <cstdint>
#include <string>

#include "engine/scene/Component.h"

class IncrementalFeature : public engine::Component {
public:
    // Keys of the stored upgrade counts, balance and last offline check.
    static inline const std::string BallsCnt = "BallsCnt";
    static inline const std::string AdditionalOffline = "AdditionalOffline";
    static inline const std::string TotalMoney = "TotalMoney";
    static inline const std::string OfflineTimestamp = "OfflineTimestamp";

    // Credits value to the stored balance at once, and to the amount the
    // shown balance still has to catch up; whatever the cohort.
    void AddMoney(std::int64_t value);
    // The stored balance, 0 when none.
    static std::int64_t GetTotalMoney();
    // Ball count of every maze in the "Incremental" cohort: 10 per upgrade + 100.
    static int GetBallsCnt();

private:
    std::int64_t _toAddMoney = 0;
};
