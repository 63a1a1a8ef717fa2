/*
 * Clicks UI buttons in small scenes and checks what follows over the next frames: a reward, a
 * skipped level, a move to the home state or an opened panel. The publisher settings decide
 * whether an advert is ready and how it ends, so a test resets the services before it builds its
 * scene and clicks. Effects that depend on an advert arrive only after frames have been stepped,
 * never inside the click. Loops over several outcomes use a scene of their own per pass, because
 * the service state is static and outlives any one scene.
 */
#include <gtest/gtest.h>

#include <optional>

#include "engine/platform/Preferences.h"
#include "support/FlowRig.h"
#include "support/Services.h"
#include "support/TempFile.h"
#include "ui/FinishButton.h"
#include "ui/GDPROpenButton.h"
#include "ui/GameCenterButton.h"
#include "ui/SettingsButton.h"
#include "ui/SettingsOptionButton.h"
#include "ui/SkipLevelButton.h"

using namespace engine;
using testing_support::Ads;
using testing_support::Frames;

namespace {

// Each test gets newly opened preferences and, unless it resets the services again, an advert that
// is ready and watched to the end.
struct ButtonsTest : ::testing::Test {
    void SetUp() override {
        Preferences::Open(":memory:");
        testing_support::ResetServices(Ads(true, true));
    }
    void TearDown() override { Preferences::Close(); }

    // Builds in the fixture's scene, so tests that make a local scene for each pass create their
    // buttons by hand.
    template <class T>
    T* MakeButton(const char* name) {
        return testing_support::MakeButton<T>(scene, name);
    }
    // Goes through the Button on the same object, so a component can be clicked only if its object
    // carries one.
    static void Click(Component* c) { c->gameObject()->GetComponent<Button>()->Click(); }
    // Long enough for any advert to end.
    void PlayOutAdvert() { Frames(scene, 0.25f, 24); }

    Scene scene;
};

// Counts the two callbacks of an offer. The lambdas capture this, so the object must stay in place
// and outlive every offer that holds them.
struct OfferCalls {
    int clicks = 0, rewards = 0;
    std::function<void()> Click() {
        return [this] { ++clicks; };
    }
    std::function<void()> Reward() {
        return [this] { ++rewards; };
    }
};

// One way an advert can go, with granted as the expected result: whether the player earns the
// reward.
struct AdOutcome {
    const char* name;
    PublisherSettings settings;
    bool pressClose;  // the player presses the advert's close button
    bool granted;
};

// Only the first row grants anything. The third gives no viewing outcome and has the test press
// the close button itself.
const AdOutcome kOutcomes[] = {
    {"watched to the end", Ads(true, true), false, true},
    {"closed early by the viewer", Ads(true, false), false, false},
    {"closed with the close button", Ads(true, std::nullopt), true, false},
    {"no advert ready", Ads(false, true), false, false},
};

}  // namespace

TEST_F(ButtonsTest, PlusLiveOfferExpiresAfterThreeSecondsGrantingNothing) {
    testing_support::UiRig rig(scene);
    OfferCalls calls;
    rig.plusLive->Init(calls.Click(), calls.Reward());
    auto* ring = rig.plusLive->gameObject()->GetComponent<Image>();
    Frames(scene, 0.25f);
    // One frame uses 0.25 s of the 3 s, so the ring stands at 2.75 / 3, about 0.917.
    EXPECT_NEAR(ring->fillAmount, 2.75f / 3, 1e-6);
    // Twelve frames in all make exactly 3 s, as 0.25 has no rounding error in binary. The offer
    // ends only when the time goes beyond 3 s, on the thirteenth frame.
    Frames(scene, 0.25f, 11);
    EXPECT_TRUE(rig.plusLive->gameObject()->activeSelf()) << "exactly 3 s is not yet past";
    EXPECT_EQ(ring->fillAmount, 0);
    Frames(scene, 0.25f);
    EXPECT_FALSE(rig.plusLive->gameObject()->activeSelf());
    EXPECT_TRUE(rig.continueButton->activeSelf());
    EXPECT_EQ(calls.clicks + calls.rewards, 0);
}

TEST_F(ButtonsTest, PlusLiveClickHidesContinueUntilTheAdvertEndsInEveryOutcome) {
    for (const AdOutcome& o : kOutcomes) {
        // Replaces the settings from SetUp, so that no advert state carries over from the previous
        // outcome.
        testing_support::ResetServices(o.settings);
        Scene local;
        testing_support::UiRig rig(local);
        OfferCalls calls;
        rig.plusLive->Init(calls.Click(), calls.Reward());
        Frames(local, 0.25f);
        Click(rig.plusLive);
        EXPECT_EQ(calls.clicks, 1) << o.name;
        // Continue goes away with the click, so the player cannot move on while the advert decides
        // the reward.
        EXPECT_FALSE(rig.continueButton->activeSelf()) << o.name;
        EXPECT_FALSE(rig.plusLive->gameObject()->activeSelf()) << o.name;
        Frames(local, 0.25f);
        if (o.pressClose) PublisherService::CloseAd();
        // 24 frames of 0.25 s are 6 s, after which no advert may be left on screen.
        Frames(local, 0.25f, 24);
        EXPECT_EQ(PublisherService::Overlays().ad.kind, AdKind::None) << o.name;
        // Continue has to come back in every outcome, also when no advert was ready, or the player
        // would be stuck on this screen.
        EXPECT_TRUE(rig.continueButton->activeSelf()) << o.name;
        EXPECT_EQ(calls.rewards, o.granted ? 1 : 0) << o.name;
    }
}

TEST_F(ButtonsTest, SecondInitReplacesTheOffer) {
    testing_support::UiRig rig(scene);
    OfferCalls first, second;
    rig.plusLive->Init(first.Click(), first.Reward());
    Frames(scene, 0.25f, 2);
    rig.plusLive->Init(second.Click(), second.Reward());
    // Half a second of the first offer had passed, yet the second starts again from the full 3 s.
    EXPECT_EQ(rig.plusLive->progress(), 3);
    // A single listener means the first offer's was removed; with both in place, one click would
    // have run both callbacks.
    EXPECT_EQ(rig.plusLive->gameObject()->GetComponent<Button>()->listenerCount(), 1u);
    Click(rig.plusLive);
    PlayOutAdvert();
    EXPECT_EQ(first.clicks + first.rewards, 0);
    EXPECT_EQ(second.clicks, 1);
    EXPECT_EQ(second.rewards, 1);
}

TEST_F(ButtonsTest, SkipLevelSkipsOnlyWhenWatched) {
    for (const AdOutcome& o : kOutcomes) {
        testing_support::ResetServices(o.settings);
        Scene local;
        SceneObject* obj = local.CreateObject("Skip");
        obj->AddComponent<Button>();
        auto* skip = obj->AddComponent<SkipLevelButton>();
        int stale = 0, skips = 0;
        // Init is called twice on purpose: the second callback must replace the first, so stale
        // has to stay at 0 in every outcome.
        skip->Init([&] { ++stale; });
        skip->Init([&] { ++skips; });
        EXPECT_EQ(obj->GetComponent<Button>()->listenerCount(), 1u);
        Frames(local, 0.25f);
        Click(skip);
        EXPECT_FALSE(obj->activeSelf()) << o.name;
        EXPECT_EQ(skips, 0) << o.name << ": not from inside the click";
        Frames(local, 0.25f);
        if (o.pressClose) PublisherService::CloseAd();
        Frames(local, 0.25f, 24);
        EXPECT_EQ(skips, o.granted ? 1 : 0) << o.name;
        EXPECT_EQ(stale, 0) << o.name;
        // Continue returns after an advert, but this button does not, even when the skip was not
        // earned.
        EXPECT_FALSE(obj->activeSelf()) << o.name << ": stays hidden for the sub-level";
    }
}

TEST_F(ButtonsTest, FinishButtonReportsAnUnfinishedLevelThenMovesOnAfterTheInterstitial) {
    for (bool isContinue : {false, true}) {
        PublisherSettings s = Ads(true, true);
        // Each pass writes its own event log, so the lines read below come from this pass alone.
        s.eventLogPath = testing_support::FreshPath(isContinue ? "continue.jsonl" : "next.jsonl");
        testing_support::ResetServices(s);
        Scene local;
        testing_support::FlowRig rig(local);
        auto* obj = local.CreateObject("Finish");
        obj->AddComponent<Button>();
        auto* finish = obj->AddComponent<FinishButton>();
        finish->isContinue = isContinue;
        finish->levelMgr = rig.levelMgr;
        Frames(local, 0.1f);
        // The level is started, stepped and given a score before it is finished as not completed.
        // These are the values the event must repeat.
        rig.system->StartLevel();
        rig.system->HandleDelta(0.1f);
        rig.levelMgr->AddScore(1234);
        rig.system->FinishGame(false);
        // Drops the calls made during set-up, so the final comparison sees only what the click led
        // to.
        rig.log.clear();

        Click(finish);
        const auto lines = testing_support::ReadLines(s.eventLogPath);
        // With isContinue set, the click writes no event. Otherwise it writes exactly one
        // level_end, with levelComplete false and the score of 1234.
        if (isContinue) {
            EXPECT_TRUE(lines.empty());
        } else {
            ASSERT_EQ(lines.size(), 1u);
            EXPECT_NE(
                lines[0].find("\"event\":\"level_end\",\"levelComplete\":false,\"score\":1234}"),
                std::string::npos)
                << lines[0];
        }
        EXPECT_EQ(PublisherService::Overlays().ad.kind, AdKind::Interstitial);
        // Eleven frames make 2.75 s, with the interstitial still up. The twelfth reaches 3 s, and
        // the game goes home.
        Frames(local, 0.25f, 11);
        EXPECT_EQ(rig.system->GetGameState(), GameState::finish) << "the interstitial is still up";
        Frames(local, 0.25f);
        EXPECT_EQ(rig.system->GetGameState(), GameState::home);
        // Exactly one call is logged, and its argument follows isContinue.
        EXPECT_EQ(rig.log, (testing_support::CallLog{isContinue ? "Init(true)" : "Init(false)"}));
    }
}

TEST_F(ButtonsTest, FinishButtonMovesOnWithoutAnAdvert) {
    testing_support::ResetServices(Ads(false, true));
    testing_support::FlowRig rig(scene);
    auto* finish = MakeButton<FinishButton>("Finish");
    finish->levelMgr = rig.levelMgr;
    Frames(scene, 0.1f);
    rig.system->FinishGame(false);
    Click(finish);
    EXPECT_EQ(rig.system->GetGameState(), GameState::finish) << "never from inside the click";
    // With no advert to wait for, the next frame is enough to move on.
    Frames(scene, 0.1f);
    EXPECT_EQ(rig.system->GetGameState(), GameState::home);
}

TEST_F(ButtonsTest, ConsentButtonHidesOnlyWhereConsentDoesNotApply) {
    for (bool applies : {true, false}) {
        PublisherSettings s;
        s.privacyApplies = applies;
        testing_support::ResetServices(s);
        Scene local;
        SceneObject* obj = local.CreateObject("GDPR");
        obj->AddComponent<Button>();
        obj->AddComponent<GDPROpenButton>();
        // Stepping the scene alone does not deliver the privacy answer, so the button is still
        // shown; ticking the services does.
        local.Frame(0.1f);
        EXPECT_TRUE(obj->activeSelf()) << "no answer yet";
        testing_support::TickServices(0.1f);
        EXPECT_EQ(obj->activeSelf(), applies);
        // The click is made even when the button is hidden, to show that the privacy settings then
        // stay closed.
        obj->GetComponent<Button>()->Click();
        EXPECT_EQ(PublisherService::Overlays().privacySettings, applies);
    }
}

TEST_F(ButtonsTest, MenuButtons) {
    testing_support::UiRig rig(scene);
    auto* settings = MakeButton<SettingsButton>("Settings");
    auto* option = MakeButton<SettingsOptionButton>("Option");
    auto* leaderboard = MakeButton<GameCenterButton>("Leaderboard");
    settings->uiMgr = option->uiMgr = rig.ui;
    // Starts from a known state, settings1 on and settings2 off, so that the click on the option
    // has something to swap.
    rig.ui->ToggleSettingsButton(1);
    Frames(scene, 0.1f);
    Click(settings);
    EXPECT_FALSE(rig.ui->CanHandleTouchAction());
    EXPECT_EQ(rig.save->inits, 1);
    Click(option);
    EXPECT_FALSE(rig.ui->settings1->activeSelf());
    EXPECT_TRUE(rig.ui->settings2->activeSelf());
    Click(leaderboard);
    EXPECT_TRUE(LeaderboardService::IsLeaderboardOpen());
}
