/*
 * Runs the idle-income economy: a stored balance, two upgrades paid from it, earnings for time
 * away, and a shown balance that trails the stored one. Credits and purchases change the store at
 * once and put the same change into _toAddMoney, which Update then feeds into the shown balance
 * step by step. Start reads the cohort flag and lines the shown balance up with the store; without
 * the flag Update does nothing. Update also refreshes the upgrade buttons and compares the local
 * clock with the stored minute.
 */
#include "progression/IncrementalFeature.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "common/Cohort.h"
#include "engine/platform/Preferences.h"
#include "engine/scene/Scene.h"
#include "game/GameAudio.h"
#include "game/GameMgr.h"
#include "game/IncrementalBalls.h"
#include "game/LevelMgr.h"
#include "progression/IncrementalAddBallsButton.h"
#include "progression/IncrementalAddOfflineButton.h"
#include "storage/LongValue.h"
#include "storage/StoredValues.h"
#include "ui/UIMgr.h"

using engine::Preferences;

namespace {

// Two's-complement wrap instead of signed overflow, which has no defined result.
std::int64_t WrappingAdd(std::int64_t a, std::int64_t b) {
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(a) + static_cast<std::uint64_t>(b));
}

// The balance never wraps round to a debt: it stops at the largest amount.
std::int64_t SaturatingAdd(std::int64_t a, std::int64_t b) {
    std::int64_t sum;
    if (!__builtin_add_overflow(a, b, &sum)) return sum;
    // A sum overflows only when both operands have the same sign, so the sign of b alone tells
    // which limit was passed.
    return b > 0 ? std::numeric_limits<std::int64_t>::max()
                 : std::numeric_limits<std::int64_t>::min();
}

std::int32_t WrappingSub32(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}

// (2c + 2) x (k c + 10 k) in 32-bit signed arithmetic, wrapping as it always
// has for huge counts, then widened.
std::int64_t Price32(int count, std::uint32_t k) {
    // With k = 30 the first upgrade costs 2 x 300 = 600 and the second 4 x 330 = 1320. The product
    // is formed unsigned because signed overflow would be undefined.
    const auto c = static_cast<std::uint32_t>(count);
    return static_cast<std::int32_t>((2 * c + 2) * (k * c + 10 * k));
}

// Truncates toward zero; values beyond the 64-bit range saturate.
std::int64_t TruncToInt64(float value) {
    constexpr float kLimit = 9.2233720368547758e18f;  // 2^63
    // NaN fails both comparisons below, so it is caught first; converting it or an out-of-range
    // float to an integer is undefined.
    if (std::isnan(value)) return 0;
    if (value >= kLimit) return std::numeric_limits<std::int64_t>::max();
    if (value <= -kLimit) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(value);
}

int ReadCount(const std::string& key) {
    // Any key other than BallsCnt reads the offline count.
    return key == IncrementalFeature::BallsCnt ? storage::StoredBallsUpgrades()
                                               : storage::StoredOfflineUpgrades();
}

}  // namespace

// Appended rather than "$" + text, which trips a false -Wrestrict in GCC 12.
std::string IncrementalFeature::MoneyText(std::int64_t value) {
    std::string text = "$";
    return text.append(std::to_string(value));
}

void IncrementalFeature::AddMoney(std::int64_t value) {
    _toAddMoney = SaturatingAdd(_toAddMoney, value);
    storage::StoreTotalMoney(SaturatingAdd(GetTotalMoney(), value));
}

std::int64_t IncrementalFeature::GetTotalMoney() { return storage::StoredTotalMoney(); }

int IncrementalFeature::GetBallsCnt() { return IncrementalBallsCnt(); }

std::int64_t IncrementalFeature::GetBallsUpgradePrice() { return Price32(ReadCount(BallsCnt), 30); }

std::int64_t IncrementalFeature::GetOfflineUpgradePrice() {
    return Price32(ReadCount(AdditionalOffline), 20);
}

bool IncrementalFeature::CanAfford(std::int64_t price) {
    return price > 0 && GetTotalMoney() >= price;
}

// Plays the purchase or refusal sound, and takes the money only when the price is covered. Callers
// must raise their upgrade count only after a true result.
bool IncrementalFeature::Spend(std::int64_t price) {
    const bool affordable = CanAfford(price);
    GameAudio::Cue(affordable ? GameSound::buy : GameSound::refused);
    if (!affordable) return false;
    // The price enters the pending amount as a negative, so the shown balance counts down to the
    // new stored one.
    _toAddMoney = WrappingAdd(_toAddMoney, -price);
    storage::StoreTotalMoney(GetTotalMoney() - price);
    return true;
}

void IncrementalFeature::AddBalls() {
    if (!Spend(GetBallsUpgradePrice())) return;
    // The new count is stored before the balls are refreshed.
    storage::StoreBallsUpgrades(storage::AddCount(ReadCount(BallsCnt), 1));
    gameMgr->RefreshBalls();
}

void IncrementalFeature::AddOffline() {
    if (!Spend(GetOfflineUpgradePrice())) return;
    storage::StoreOfflineUpgrades(storage::AddCount(ReadCount(AdditionalOffline), 1));
}

void IncrementalFeature::CollectOfflineBonus() {
    uiMgr->HideOfflineBonusPopup();
    _toAddMoney = SaturatingAdd(_toAddMoney, _currentOfflineAmount);
    storage::StoreTotalMoney(SaturatingAdd(GetTotalMoney(), _currentOfflineAmount));
    // Cleared so that a second collect credits nothing.
    _currentOfflineAmount = 0;
}

void IncrementalFeature::Start() {
    _enabled = HasCohortFlag(cohort::Incremental);
    incrementalUpgrades->SetActive(_enabled);
    totalMoneyOutput->gameObject()->SetActive(_enabled);
    if (!_enabled) return;
    // Money credited before this point is already in the stored balance, so the pending amount is
    // dropped; otherwise it would be shown twice.
    _displayMoney = GetTotalMoney();
    _toAddMoney = 0;
    _timeToAddMoney = 0;
    UpdateMoneyOutput();
}

void IncrementalFeature::Update() {
    if (!_enabled) return;
    StepDisplayMoney(scene().clock().deltaTime());
    UpgradeButtons();
    CheckOffline();
}

// Half of what is pending each step, the whole remainder once that is
// under 5; the countdown only runs while something is pending.
void IncrementalFeature::StepDisplayMoney(float dt) {
    if (_toAddMoney == 0) return;
    _timeToAddMoney -= dt;
    if (_timeToAddMoney >= 0) return;
    std::int64_t step = _toAddMoney / 2;
    // A pending 20 is shown as steps of 10, 5 and 5: the last half would be 2, so the whole
    // remainder goes. Without this jump a remainder of 1 would halve to 0 and never clear. The
    // absolute value lets negative amounts after a purchase step the same way.
    if (std::abs(static_cast<float>(step)) < 5) step = _toAddMoney;
    _displayMoney = WrappingAdd(_displayMoney, step);
    _toAddMoney -= step;
    UpdateMoneyOutput();
    _timeToAddMoney = kDisplayStepSeconds;
}

void IncrementalFeature::UpdateMoneyOutput() { totalMoneyOutput->text = MoneyText(_displayMoney); }

// Worked out anew each frame, so a credit or purchase greys or enables the buttons without any
// notification. The displayed level is the stored count plus one, so it starts at 1. Both button
// objects must carry their upgrade component.
void IncrementalFeature::UpgradeButtons() {
    const std::int64_t ballsPrice = GetBallsUpgradePrice();
    addBallsButton->interactable = CanAfford(ballsPrice);
    auto* balls = addBallsButton->gameObject()->GetComponent<IncrementalAddBallsButton>();
    balls->SetPrice(ballsPrice);
    balls->SetLevel(ReadCount(BallsCnt) + 1);

    const std::int64_t offlinePrice = GetOfflineUpgradePrice();
    addOfflineButton->interactable = CanAfford(offlinePrice);
    auto* offline = addOfflineButton->gameObject()->GetComponent<IncrementalAddOfflineButton>();
    offline->SetPrice(offlinePrice);
    offline->SetLevel(ReadCount(AdditionalOffline) + 1);
}

// The minute is stored every frame, so during steady play the gap stays below five; it grows while
// the game is not updating or when the clock moves forward.
void IncrementalFeature::CheckOffline() {
    const std::int32_t last = storage::StoredOfflineTimestamp(kOfflineTimestampDefault);
    const std::int32_t now =
        storage::MinutesFromLocalMillis(scene().clock().LocalMillisSinceEpoch());
    const std::int32_t gap = WrappingSub32(now, last);
    if (gap >= kMinutesPerPeriod) {
        // A gap of 23 minutes gives 4 whole periods; at level 10 that is 4 x 30 x 10 = 1200, and
        // two offline upgrades add 20 %, making 1440.
        const std::int64_t periods = std::min(kMaxPeriods, gap / kMinutesPerPeriod);
        _currentOfflineAmount = periods * offlineCoef * levelMgr->GetLevel();
        const float share = static_cast<float>(ReadCount(AdditionalOffline)) * 0.1f;
        _currentOfflineAmount = SaturatingAdd(
            _currentOfflineAmount, TruncToInt64(share * static_cast<float>(_currentOfflineAmount)));
        offlineBonusOutput->text = MoneyText(_currentOfflineAmount);
        uiMgr->ShowOfflineBonusPopup();
    }
    // Stored whether or not a bonus was due, so the same gap is not paid again on the next frame.
    storage::StoreOfflineTimestamp(now);
}
