/*
 * Keeps a stored 64-bit money balance and works out the ball count from a stored upgrade count. A
 * credit goes both to the pending amount and to the store, and both sums wrap on overflow.
 */
#include "meta/IncrementalFeature.h"

#include "engine/platform/Preferences.h"
#include "storage/LongValue.h"

namespace {

// Two's-complement wrap instead of signed overflow, which has no defined result.
std::int64_t WrappingAdd(std::int64_t a, std::int64_t b) {
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(a) + static_cast<std::uint64_t>(b));
}

}  // namespace

void IncrementalFeature::AddMoney(std::int64_t value) {
    _toAddMoney = WrappingAdd(_toAddMoney, value);
    storage::WriteLong(TotalMoney, WrappingAdd(GetTotalMoney(), value));
}

std::int64_t IncrementalFeature::GetTotalMoney() { return storage::ReadLong(TotalMoney, 0); }

// Three upgrades give 130 balls; with no stored count the result is 100.
int IncrementalFeature::GetBallsCnt() { return 10 * engine::Preferences::ReadInt(BallsCnt, 0) + 100; }
