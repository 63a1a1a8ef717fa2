/*
 * Runs the idle-income feature in a scene with an in-memory store and a fixed local clock. Tests
 * put counts, balances or an old timestamp into the store, advance frames, and compare the stored
 * values with what the labels and the pop-up show. The stored balance changes at once, while the
 * displayed one follows over several frames, so the two are checked separately. Upgrades are
 * bought through their buttons or the feature, and offline income is first offered and then
 * credited on collecting.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/platform/Preferences.h"
#include "engine/platform/PublisherService.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "game/GameMgr.h"
#include "game/LevelMgr.h"
#include "progression/IncrementalAddBallsButton.h"
#include "progression/IncrementalAddOfflineButton.h"
#include "progression/IncrementalFeature.h"
#include "progression/IncrementalOfflineCollectButton.h"
#include "storage/LongValue.h"
#include "support/UiRig.h"

using namespace engine;

namespace {

// 2024-01-01 00:00 on the local clock; its minute count is exact in single precision.
constexpr double kNewYear2024 = 1704067200000.0;
// 1704067200000 / 60000, written out so that the clock test does not rely on the conversion it
// checks.
constexpr std::int32_t kNewYear2024Minutes = 28401120;
constexpr double kMinute = 60000.0;

// Builds an upgrade button with its two labels under the panel. The caller still has to set
// incrementalFeature, which IncomeRig does for both buttons once they exist.
template <class T>
T* UpgradeButton(Scene& scene, Transform* panel) {
    SceneObject* o = scene.CreateObject("Upgrade", panel);
    o->AddComponent<Button>();
    auto* b = o->AddComponent<T>();
    b->price = scene.CreateObject("Price", o->transform())->AddComponent<Text>();
    b->levelOutput = scene.CreateObject("Level", o->transform())->AddComponent<Text>();
    return b;
}

// The feature wired as the scene wires it, at a given level and cohort.
struct IncomeRig {
    // The store, cohort, level and clock are set before any feature object is created, so the
    // first frame already sees them. Each rig opens a store of its own in memory, which keeps
    // tests and loop cases independent.
    explicit IncomeRig(std::optional<std::string> cohort = "Incremental", int level = 1) {
        Preferences::Open(":memory:");
        PublisherService::ResetForTests(cohort);
        Preferences::WriteInt("Level", level);
        scene.clock().SetLocalTimeOverride(kNewYear2024);
        // Closed at the start, so a true PopupOpen means that the feature opened it.
        ui.ui->offlineBonusPopup->SetActive(false);
        levelMgr = scene.CreateObject("LevelMgr")->AddComponent<LevelMgr>();
        gameMgr = scene.CreateObject("GameMgr")->AddComponent<GameMgr>();
        gameMgr->levelMgr = levelMgr;
        feature = scene.CreateObject("Incremental")->AddComponent<IncrementalFeature>();
        feature->uiMgr = ui.ui;
        feature->gameMgr = gameMgr;
        feature->levelMgr = levelMgr;
        feature->incrementalUpgrades = scene.CreateObject("Upgrades");
        balls = UpgradeButton<IncrementalAddBallsButton>(scene,
                                                         feature->incrementalUpgrades->transform());
        offline = UpgradeButton<IncrementalAddOfflineButton>(
            scene, feature->incrementalUpgrades->transform());
        balls->incrementalFeature = offline->incrementalFeature = feature;
        feature->addBallsButton = balls->gameObject()->GetComponent<Button>();
        feature->addOfflineButton = offline->gameObject()->GetComponent<Button>();
        feature->totalMoneyOutput = scene.CreateObject("Money")->AddComponent<Text>();
        feature->offlineBonusOutput = ui.TextIn(ui.ui->offlineBonusPopup);
        SceneObject* collectObject =
            scene.CreateObject("Collect", ui.ui->offlineBonusPopup->transform());
        collectButton = collectObject->AddComponent<Button>();
        collectObject->AddComponent<IncrementalOfflineCollectButton>()->incrementalFeature =
            feature;
    }
    // Closes the store before the members, and with them the scene, are destroyed.
    ~IncomeRig() { Preferences::Close(); }

    // The default of 0.04 s is longer than the display's 0.03 s countdown, so a frame makes one
    // step while money is pending.
    void Frame(float dt = 0.04f) { scene.Frame(dt); }
    void SetNow(double millis) { scene.clock().SetLocalTimeOverride(millis); }
    // Stays at the starting time even after SetNow; tests that move the clock have to convert the
    // new time themselves.
    std::int32_t Now() const { return storage::MinutesFromLocalMillis(kNewYear2024); }
    bool PopupOpen() const { return ui.ui->offlineBonusPopup->activeSelf(); }
    // -1 means that no timestamp has been written.
    std::int32_t StoredTimestamp() const { return Preferences::ReadInt("OfflineTimestamp", -1); }

    Scene scene;
    // Takes the scene in its initialiser and therefore has to be declared after it.
    testing_support::UiRig ui{scene};
    LevelMgr* levelMgr = nullptr;
    GameMgr* gameMgr = nullptr;
    IncrementalFeature* feature = nullptr;
    IncrementalAddBallsButton* balls = nullptr;
    IncrementalAddOfflineButton* offline = nullptr;
    Button* collectButton = nullptr;
};

// Shown balance after each of count frames of 0.04 s (one step each).
std::vector<std::int64_t> ShownSteps(IncomeRig& rig, int count) {
    std::vector<std::int64_t> steps;
    std::int64_t before = rig.feature->displayMoney();
    for (int i = 0; i < count; ++i) {
        rig.Frame();
        // Stores the change made by the frame, not the balance, so spending gives negative entries
        // and a display at rest gives 0.
        steps.push_back(rig.feature->displayMoney() - before);
        before = rig.feature->displayMoney();
    }
    return steps;
}

}  // namespace

TEST(IncomePrices, FollowTheFormulasIn32BitArithmeticIncludingTheWrap) {
    Preferences::Open(":memory:");
    struct Case {
        int count;
        std::int64_t balls, offline;
    };
    // With n bought, the ball prices equal 60 x (n + 1) x (n + 10) and the offline prices 40 x (n
    // + 1) x (n + 10): n = 2 gives 60 x 3 x 12 = 2160. At n = 6000 the ball price would be
    // 2163960600, which passes the 32-bit limit and wraps by 4294967296 to -2131006696.
    for (const Case& c : std::vector<Case>{{0, 600, 400},
                                           {1, 1320, 880},
                                           {2, 2160, 1440},
                                           {3, 3120, 2080},
                                           {4, 4200, 2800},
                                           {5000, 1503300600, 1002200400},
                                           {6000, -2131006696, 1442640400},
                                           {100000, -1229420840, 612041872},
                                           // A negative stored count reads as none bought.
                                           {-2, 600, 400}}) {
        Preferences::WriteInt("BallsCnt", c.count);
        Preferences::WriteInt("AdditionalOffline", c.count);
        EXPECT_EQ(IncrementalFeature::GetBallsUpgradePrice(), c.balls) << c.count;
        EXPECT_EQ(IncrementalFeature::GetOfflineUpgradePrice(), c.offline) << c.count;
    }
    Preferences::Close();
}

TEST(IncomePrices, AWrappedPriceCannotBeBoughtAndGivesNoMoney) {
    IncomeRig rig;
    Preferences::WriteInt("BallsCnt", 6000);
    // The balance is far above the negative price, so a plain comparison would allow the purchase,
    // and subtracting the price would add money. It also shows that balances beyond 32 bits are
    // stored whole.
    storage::WriteLong("TotalMoney", 5'000'000'000);
    rig.Frame();
    EXPECT_FALSE(rig.feature->addBallsButton->interactable);
    EXPECT_EQ(rig.balls->price->text, "$-2131006696");
    // Calls the feature directly, past the disabled button, because the purchase itself has to
    // refuse as well.
    rig.feature->AddBalls();
    EXPECT_EQ(IncrementalFeature::GetTotalMoney(), 5'000'000'000);
    EXPECT_EQ(Preferences::ReadInt("BallsCnt", 0), 6000);
}

TEST(IncomeFeature, AFreshInstallShowsNothingEarnedAndFirstUpgradesOutOfReach) {
    IncomeRig rig;
    rig.Frame();
    EXPECT_TRUE(rig.feature->isEnabled());
    EXPECT_TRUE(rig.feature->incrementalUpgrades->activeSelf());
    EXPECT_EQ(rig.feature->totalMoneyOutput->text, "$0");
    EXPECT_EQ(rig.balls->price->text, "$600");
    // The label shows the number bought plus one, so an empty store reads as level 1.
    EXPECT_EQ(rig.balls->levelOutput->text, "1");
    EXPECT_EQ(rig.offline->price->text, "$400");
    EXPECT_EQ(rig.offline->levelOutput->text, "1");
    EXPECT_FALSE(rig.feature->addBallsButton->interactable);
    EXPECT_FALSE(rig.feature->addOfflineButton->interactable);
    EXPECT_FALSE(rig.PopupOpen()) << "a first run earns nothing offline";
}

TEST(IncomeFeature, OutsideTheCohortOnlyTheBalanceMoves) {
    // The cohort text contains "Incrementa" without the final letter, so a near match must not
    // switch the feature on.
    IncomeRig rig("Follow Incrementa BSkins");
    rig.Frame();
    EXPECT_FALSE(rig.feature->isEnabled());
    EXPECT_FALSE(rig.feature->incrementalUpgrades->activeSelf());
    EXPECT_FALSE(rig.feature->totalMoneyOutput->gameObject()->activeSelf());
    rig.feature->AddMoney(1234);
    rig.Frame();
    // AddMoney stores the amount in any cohort; just the display and the panel depend on the
    // feature being enabled.
    EXPECT_EQ(IncrementalFeature::GetTotalMoney(), 1234);
    EXPECT_EQ(rig.feature->displayMoney(), 0);
    EXPECT_EQ(rig.StoredTimestamp(), -1) << "no offline check outside the cohort";
}

TEST(IncomeDisplay, MovesInHalvingStepsOnePerCountdown) {
    IncomeRig rig;
    // A timestamp equal to the current time leaves no gap, so no offline income mixes with the
    // amounts below.
    Preferences::WriteInt("OfflineTimestamp", rig.Now());
    rig.Frame();
    rig.feature->AddMoney(600);
    // Each step shows half of what is pending, rounded toward zero: 75 gives 37 and leaves 38,
    // then 19, 9 and 5. The 5 still pending is then shown in one go, so the steps add up to
    // exactly 600 instead of creeping toward it.
    EXPECT_EQ(ShownSteps(rig, 9), (std::vector<std::int64_t>{300, 150, 75, 37, 19, 9, 5, 5, 0}));
    EXPECT_EQ(rig.feature->totalMoneyOutput->text, "$600");

    rig.balls->gameObject()->GetComponent<Button>()->Click();
    EXPECT_EQ(IncrementalFeature::GetTotalMoney(), 0) << "the stored balance changes at once";
    // Spending mirrors earning: -75 halves to -37, so rounding goes toward zero in both
    // directions.
    EXPECT_EQ(ShownSteps(rig, 8),
              (std::vector<std::int64_t>{-300, -150, -75, -37, -19, -9, -5, -5}));
    EXPECT_EQ(rig.feature->totalMoneyOutput->text, "$0");

    rig.feature->AddMoney(7);
    // A pending 7 is shown at once, while the 10 pending in the first run was still halved.
    EXPECT_EQ(ShownSteps(rig, 2), (std::vector<std::int64_t>{7, 0}));
}

TEST(IncomeDisplay, OneStepPerFrameAndTheCountdownRestsWhileNothingIsPending) {
    IncomeRig rig;
    Preferences::WriteInt("OfflineTimestamp", rig.Now());
    rig.Frame();
    rig.feature->AddMoney(1000);
    rig.Frame(0.3f);
    EXPECT_EQ(rig.feature->displayMoney(), 500) << "a long frame still makes one step";
    // Eight steps would be enough to show all 1000; the spare frames leave the display at rest.
    for (int i = 0; i < 20; ++i) rig.Frame();
    ASSERT_EQ(rig.feature->displayMoney(), 1000);
    // A long idle frame must not use up the countdown. If it did, the 7 added next would appear in
    // the 0.02 s frame; instead it takes 0.02 + 0.02 s to pass 0.03 s.
    rig.Frame(1.0f / 3);
    rig.feature->AddMoney(7);
    rig.Frame(0.02f);
    EXPECT_EQ(rig.feature->displayMoney(), 1000) << "new money waits the 0.03 s countdown";
    rig.Frame(0.02f);
    EXPECT_EQ(rig.feature->displayMoney(), 1007);
}

TEST(IncomeUpgrades, BuyingAtExactlyThePriceSucceedsAndOneShortDoesNot) {
    struct Case {
        bool ballUpgrade;
        std::int64_t balance;
        bool bought;
    };
    for (const Case& c : std::vector<Case>{
             {true, 600, true}, {true, 599, false}, {false, 400, true}, {false, 399, false}}) {
        IncomeRig rig;
        storage::WriteLong("TotalMoney", c.balance);
        rig.Frame();
        Button* button =
            c.ballUpgrade ? rig.feature->addBallsButton : rig.feature->addOfflineButton;
        EXPECT_EQ(button->interactable, c.bought) << c.balance;
        // Clicked even when the balance is one short, to show that a disabled button neither
        // charges nor counts.
        button->Click();
        rig.Frame();
        const char* countKey = c.ballUpgrade ? "BallsCnt" : "AdditionalOffline";
        EXPECT_EQ(IncrementalFeature::GetTotalMoney(), c.bought ? 0 : c.balance) << c.balance;
        EXPECT_EQ(Preferences::ReadInt(countKey, 0), c.bought ? 1 : 0) << c.balance;
        // The cast gives both branches the common base type, which the conditional operator needs
        // for two different button classes.
        auto* labels =
            c.ballUpgrade ? static_cast<IncrementalUpgradeButton*>(rig.balls) : rig.offline;
        EXPECT_EQ(labels->levelOutput->text, c.bought ? "2" : "1");
        if (c.bought) {
            EXPECT_EQ(labels->price->text, c.ballUpgrade ? "$1320" : "$880");
        }
    }
}

TEST(IncomeOffline, PaysWholeFiveMinutePeriodsCappedAtFifteenWithTenPercentPerUpgrade) {
    struct Case {
        int level, offlineUpgrades, gapMinutes;
        std::int64_t paid;  // 0: no pop-up
    };
    // The amount is periods x 30 x level, plus a tenth per upgrade: 40 minutes are 8 periods, 8 x
    // 30 x 12 = 2880, and three upgrades make it 3744. 74 minutes hold 14 full periods for 420;
    // from 75 on the cap of 15 gives 450. A timestamp ahead of the clock pays nothing.
    for (const Case& c : std::vector<Case>{{12, 3, 40, 3744},
                                           {1, 0, 4, 0},
                                           {1, 0, 5, 30},
                                           {1, 0, 9, 30},
                                           {1, 0, 10, 60},
                                           {1, 0, 74, 420},
                                           {1, 0, 75, 450},
                                           {1, 0, 100000, 450},
                                           {2, 1, 6, 66},
                                           {1, 0, -100, 0}}) {
        IncomeRig rig("Incremental", c.level);
        Preferences::WriteInt("AdditionalOffline", c.offlineUpgrades);
        Preferences::WriteInt("OfflineTimestamp", rig.Now() - c.gapMinutes);
        rig.Frame();
        EXPECT_EQ(rig.PopupOpen(), c.paid > 0) << c.gapMinutes;
        EXPECT_EQ(rig.feature->currentOfflineAmount(), c.paid) << c.gapMinutes;
        if (c.paid > 0) {
            EXPECT_EQ(rig.feature->offlineBonusOutput->text,
                      std::string("$").append(std::to_string(c.paid)));
        }
        // The gap starts afresh after each check, so minutes short of a full period are not
        // carried over: 9 minutes pay for 5 and the other 4 are dropped.
        EXPECT_EQ(rig.StoredTimestamp(), rig.Now()) << "stored in every case";
        EXPECT_EQ(IncrementalFeature::GetTotalMoney(), 0) << "nothing is paid before collecting";
    }
}

TEST(IncomeOffline, CollectingCreditsTheAmountOnceAndANewGapReplacesAnUncollectedOne) {
    IncomeRig rig("Incremental", 12);
    Preferences::WriteInt("OfflineTimestamp", rig.Now() - 40);
    rig.Frame();
    ASSERT_EQ(rig.feature->currentOfflineAmount(), 2880);

    rig.SetNow(kNewYear2024 + 12 * kMinute);
    // Converted with the same function the clock test covers, because single precision may make
    // the difference something other than 12 minutes.
    const std::int32_t later = storage::MinutesFromLocalMillis(kNewYear2024 + 12 * kMinute);
    // The gap is noticed while the scene is already running, not just in its first frame.
    rig.Frame();
    EXPECT_EQ(rig.feature->currentOfflineAmount(), (later - rig.Now()) / 5 * 30 * 12)
        << "replaced, not added to";

    rig.collectButton->Click();
    EXPECT_FALSE(rig.PopupOpen());
    EXPECT_EQ(IncrementalFeature::GetTotalMoney(), (later - rig.Now()) / 5 * 30 * 12);
    EXPECT_EQ(rig.feature->currentOfflineAmount(), 0);
    rig.Frame();
    // The first click set the amount to 0, so a second one has nothing to credit and the balance
    // stays as it was.
    rig.collectButton->Click();
    EXPECT_EQ(IncrementalFeature::GetTotalMoney(), (later - rig.Now()) / 5 * 30 * 12);
}

TEST(IncomeOffline, MinuteCountsComeFromTheLocalClockInSinglePrecision) {
    IncomeRig rig;
    rig.Frame();
    EXPECT_EQ(rig.StoredTimestamp(), kNewYear2024Minutes);
    // 40 minutes later reads as 38 in single precision: seven periods.
    rig.SetNow(kNewYear2024 + 40 * kMinute);
    rig.Frame();
    // 38 minutes after the start, not 40.
    EXPECT_EQ(rig.StoredTimestamp(), 28401158);
    // 38 / 5 gives 7 full periods and 210; an exact 40 minutes would have paid 8 periods, or 240.
    EXPECT_EQ(rig.feature->currentOfflineAmount(), 7 * 30);
}
