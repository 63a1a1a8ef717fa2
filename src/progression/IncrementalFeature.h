#pragma once
// Idle income: a money balance that grows with every level played and while
// the game is closed, and two upgrades to spend it on (more balls in every
// maze, larger offline earnings).
//
// The stored money (keys::TotalMoney) is the true balance and changes at once; the shown
// balance (_displayMoney) catches up in halving steps, one every 0.03 s.
// Everything but AddMoney works only for the cohort::Incremental cohort, decided
// when the component first becomes active.
//
// Offline earnings: every frame the minute count of the local clock is
// compared with the stored keys::OfflineTimestamp; a gap of five minutes or more
// pays offlineCoef x level per whole five-minute period (at most 15), plus
// 10 % per offline upgrade, through a pop-up whose collect button credits it.
#include <cstdint>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "game/LevelIncome.h"
#include "storage/PrefKeys.h"

class UIMgr;
class GameMgr;
class LevelMgr;

class IncrementalFeature : public engine::Component, public LevelIncome {
public:
    // Keys of the stored upgrade counts, balance and last offline check.
    static inline const std::string BallsCnt = keys::BallsCnt;
    static inline const std::string AdditionalOffline = keys::AdditionalOffline;
    static inline const std::string TotalMoney = keys::TotalMoney;
    static inline const std::string OfflineTimestamp = keys::OfflineTimestamp;
    // Money per five-minute period per level number.
    static constexpr std::int64_t offlineCoef = 30;
    static constexpr int kOfflineTimestampDefault = 1000000000;
    static constexpr int kMinutesPerPeriod = 5;
    static constexpr int kMaxPeriods = 15;
    static constexpr float kDisplayStepSeconds = 0.03f;

    engine::SceneObject* incrementalUpgrades = nullptr;  // panel of the two upgrade buttons
    engine::Button* addBallsButton = nullptr;            // carries an IncrementalAddBallsButton
    engine::Button* addOfflineButton = nullptr;          // carries an IncrementalAddOfflineButton
    engine::Text* totalMoneyOutput = nullptr;
    UIMgr* uiMgr = nullptr;
    GameMgr* gameMgr = nullptr;
    LevelMgr* levelMgr = nullptr;
    engine::Text* offlineBonusOutput = nullptr;  // amount inside the offline pop-up

    // "$" and the amount in plain decimal digits: "$600", "$-5".
    static std::string MoneyText(std::int64_t value);

    // Credits value to the stored balance at once, and to the amount the
    // shown balance still has to catch up; whatever the cohort.
    void AddMoney(std::int64_t value) override;
    // Buys one ball upgrade when the balance covers its price.
    void AddBalls();
    // Buys one offline upgrade when the balance covers its price.
    void AddOffline();
    // Credits the waiting offline earnings and closes the pop-up.
    void CollectOfflineBonus();

    // The stored balance, 0 when none.
    static std::int64_t GetTotalMoney();
    // Ball count of every maze in the cohort::Incremental cohort: 10 per upgrade + 100.
    static int GetBallsCnt();
    // Prices of the next upgrades, worked out in 32-bit arithmetic (so a huge
    // stored count wraps, as it always has) and widened.
    static std::int64_t GetBallsUpgradePrice();
    static std::int64_t GetOfflineUpgradePrice();
    // An upgrade at this price can be bought now. A price that wrapped to
    // zero or below can never be bought.
    static bool CanAfford(std::int64_t price);

    void Start() override;
    void Update() override;

    bool isEnabled() const { return _enabled; }
    std::int64_t displayMoney() const { return _displayMoney; }
    std::int64_t currentOfflineAmount() const { return _currentOfflineAmount; }

private:
    void StepDisplayMoney(float dt);
    void UpdateMoneyOutput();
    void UpgradeButtons();
    void CheckOffline();
    bool Spend(std::int64_t price);

    bool _enabled = false;
    std::int64_t _displayMoney = 0;
    std::int64_t _toAddMoney = 0;
    float _timeToAddMoney = 0;
    std::int64_t _currentOfflineAmount = 0;
};
