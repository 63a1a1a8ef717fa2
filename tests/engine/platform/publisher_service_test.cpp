/*
 * Drives the publisher service through its static calls and checks what the player would see and
 * what the game gets back. A request changes the overlays at once, but its answer is a callback
 * held until a later Tick, so the tests move time on by ticks and then look at an Outcome. The
 * service and Preferences are state shared by the whole process, which is why the fixture resets
 * both around every test. The later tests use real files, since the cohort, the privacy answer and
 * the event log must outlast a closed store.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "engine/platform/JsonText.h"
#include "engine/platform/Preferences.h"
#include "engine/scene/Lifetime.h"
#include "support/Services.h"
#include "support/TempFile.h"

using namespace engine;

namespace {

// The in-memory store keeps the tests off the player's own preferences, and the reset drops
// adverts, pending callbacks and settings a previous test may have left. A test that needs other
// settings calls ResetServices again with its own.
struct PublisherTest : ::testing::Test {
    void SetUp() override {
        Preferences::Open(":memory:");
        testing_support::ResetServices();
    }
    void TearDown() override {
        Preferences::Close();
        testing_support::ResetServices();
    }
    // A step of 0.25 s is exact in binary, so sums carry no rounding error and the tests can count
    // on edges: 4 ticks are exactly 1 s, 19 are 4.75 s. A step such as 0.1 could land a tick early
    // or late.
    static void Ticks(int n, float dt = 0.25f) {
        for (int i = 0; i < n; ++i) PublisherService::Tick(dt);
    }
};

// Records what a callback delivered. Both makers capture this, so an Outcome must stay in place
// until its callback has run or been dropped. The optional tells "not called yet" from "called
// with false", which a plain bool could not.
struct Outcome {
    int calls = 0;
    std::optional<bool> watched;
    PublisherService::Flag Flag() {
        return [this](bool w) {
            ++calls;
            watched = w;
        };
    }
    PublisherService::Done Done() {
        return [this] { ++calls; };
    }
};

}  // namespace

TEST_F(PublisherTest, CallbacksRunFromTheTickNeverInsideTheRequest) {
    struct Case {
        const char* name;
        bool adsReady;
        std::function<void(Outcome&)> request;
    };
    // For the cross-promotion cases both callbacks matter: with a promotion available they raise
    // the same count, so a total of 1 proves that just one of the two ran. With none available the
    // first callback counts nothing, so the 1 must come from Done.
    const Case cases[] = {
        {"rewarded, none ready", false,
         [](Outcome& o) { PublisherService::ShowRewardedAd(o.Flag()); }},
        {"interstitial, none ready", false,
         [](Outcome& o) { PublisherService::ShowInterstitialAd(o.Done(), true); }},
        {"banner", true, [](Outcome& o) { PublisherService::ShowBannerAd(o.Flag()); }},
        {"cross-promotion", true,
         [](Outcome& o) {
             PublisherService::ShowCrossPromotion([&o](const std::string&) { ++o.calls; },
                                                  o.Done());
         }},
        {"cross-promotion, none", false,
         [](Outcome& o) {
             PublisherService::ShowCrossPromotion([](const std::string&) {}, o.Done());
         }},
        {"privacy applicability", true,
         [](Outcome& o) { PublisherService::RequestPrivacyApplicability(o.Flag()); }},
    };
    for (const Case& c : cases) {
        testing_support::ResetServices(testing_support::Ads(c.adsReady));
        Outcome o;
        c.request(o);
        EXPECT_EQ(o.calls, 0) << c.name;
        // A tick of no length still delivers, so delivery depends on the tick being run and not on
        // time passing. The 30 ticks after it, 7.5 s, outlast a rewarded advert and would expose a
        // second call.
        PublisherService::Tick(0);
        EXPECT_EQ(o.calls, 1) << c.name;
        Ticks(30);
        EXPECT_EQ(o.calls, 1) << c.name << ": once only";
    }
}

// The advert runs 5 s: after 4 ticks 4 s are left, after 19 ticks (4.75 s) nothing is reported,
// and the 20th tick reports true. The reference ad is taken once and read throughout, so the
// service has to update its overlay in place.
TEST_F(PublisherTest, RewardedAdvertCountsDownAndIsWatchedOnlyToTheEnd) {
    Outcome watched;
    ASSERT_TRUE(PublisherService::IsRewardedAdReady());
    PublisherService::ShowRewardedAd(watched.Flag());
    const AdOverlay& ad = PublisherService::Overlays().ad;
    EXPECT_EQ(ad.kind, AdKind::Rewarded);
    EXPECT_TRUE(ad.canClose);
    EXPECT_FALSE(PublisherService::IsRewardedAdReady()) << "one advert at a time";
    Ticks(4);
    EXPECT_FLOAT_EQ(ad.secondsLeft, 4);
    Ticks(15);
    EXPECT_EQ(watched.calls, 0);
    Ticks(1);
    EXPECT_EQ(watched.watched, true);
    EXPECT_EQ(ad.kind, AdKind::None);

    Outcome closed;
    PublisherService::ShowRewardedAd(closed.Flag());
    // Closed with a quarter of a second to go: nearly watched still counts as not watched, and the
    // answer waits for the next tick like any other.
    Ticks(19);
    PublisherService::CloseAd();
    EXPECT_EQ(ad.kind, AdKind::None);
    EXPECT_EQ(closed.calls, 0) << "not from inside CloseAd";
    Ticks(1);
    EXPECT_EQ(closed.watched, false);
}

// With no player to press anything, the second argument of Ads stands in for the decision. A
// viewer who declines is answered false within the first second; one who watches gets true only
// once the full 20 ticks have passed.
TEST_F(PublisherTest, UnattendedViewerDecidesRewardedAdverts) {
    for (bool watch : {true, false}) {
        testing_support::ResetServices(testing_support::Ads(true, watch));
        Outcome o;
        PublisherService::ShowRewardedAd(o.Flag());
        Ticks(4);  // 1 s
        EXPECT_EQ(o.calls, watch ? 0 : 1) << watch;
        Ticks(16);
        EXPECT_EQ(o.calls, 1) << watch;
        EXPECT_EQ(o.watched, watch);
    }
}

// A caller waiting on its callback would be stuck if a refusal were silent, so the rewarded
// request gets false and the interstitial its plain Done. Passing true to ignore the conditions
// does not let the third request push out the advert on screen.
TEST_F(PublisherTest, SecondFullScreenAdvertIsRefusedButStillCalledBack) {
    Outcome first, second, third;
    PublisherService::ShowInterstitialAd(first.Done(), false);
    PublisherService::ShowRewardedAd(second.Flag());
    PublisherService::ShowInterstitialAd(third.Done(), true);
    Ticks(1);
    EXPECT_EQ(second.watched, false);
    EXPECT_EQ(third.calls, 1);
    EXPECT_EQ(first.calls, 0);
    EXPECT_EQ(PublisherService::Overlays().ad.kind, AdKind::Interstitial);
}

TEST_F(PublisherTest, InterstitialClosesAfterItsFirstSecondAndIsSpacedOut) {
    Outcome first;
    PublisherService::ShowInterstitialAd(first.Done(), false);
    const AdOverlay& ad = PublisherService::Overlays().ad;
    EXPECT_EQ(ad.kind, AdKind::Interstitial);
    EXPECT_FALSE(ad.canClose);
    // Closing before canClose is set must do nothing. The advert is still up after 0.75 s and
    // gains its close button at exactly 1 s.
    PublisherService::CloseAd();
    Ticks(3);
    EXPECT_EQ(ad.kind, AdKind::Interstitial) << "the close button is not there yet";
    Ticks(1);
    EXPECT_TRUE(ad.canClose);
    PublisherService::CloseAd();
    Ticks(1);
    EXPECT_EQ(first.calls, 1);

    // Too soon after the last advert: nothing shown, the game moves on.
    Outcome soon;
    PublisherService::ShowInterstitialAd(soon.Done(), false);
    EXPECT_EQ(ad.kind, AdKind::None);
    Ticks(1);
    EXPECT_EQ(soon.calls, 1);
    PublisherService::ShowInterstitialAd([] {}, true);
    EXPECT_EQ(ad.kind, AdKind::Interstitial) << "ignoreConditions";
    // Left alone, an interstitial is over after these 12 ticks (3 s), and the spacing is counted
    // from its end, not its start. Another 119 ticks make 29.75 s, still refused; the 120th
    // reaches 30 s. The refused request in between must not start the wait afresh, or the last one
    // would fail too.
    Ticks(12);
    Ticks(119);
    PublisherService::ShowInterstitialAd([] {}, false);
    EXPECT_EQ(ad.kind, AdKind::None) << "29.75 s after the last one";
    Ticks(1);
    PublisherService::ShowInterstitialAd([] {}, false);
    EXPECT_EQ(ad.kind, AdKind::Interstitial);
}

// The interstitial has to be off the overlay before its callback runs, otherwise the rewarded
// request made inside it would be refused as a second advert. The service must also accept a new
// request while it is still handing out callbacks.
TEST_F(PublisherTest, CallbackMayAskForTheNextAdvert) {
    Outcome reward;
    PublisherService::ShowInterstitialAd([&] { PublisherService::ShowRewardedAd(reward.Flag()); },
                                         true);
    Ticks(12);
    EXPECT_EQ(PublisherService::Overlays().ad.kind, AdKind::Rewarded);
    PublisherService::CloseAd();
    Ticks(1);
    EXPECT_EQ(reward.watched, false);
}

TEST_F(PublisherTest, CallbackOfADestroyedComponentIsDropped) {
    Scene scene;
    struct Offer : Component {
        Lifetime lifetime;
        int* calls;
    };
    int calls = 0;
    SceneObject* o = scene.CreateObject("offer");
    auto* offer = o->AddComponent<Offer>();
    offer->calls = &calls;
    // The lambda holds a bare pointer to the component, so running it after the destruction would
    // touch freed memory; the guard made from the component's lifetime turns the late call into
    // nothing. The count lives in the test, so it can still be read once the component is gone.
    PublisherService::ShowRewardedAd(offer->lifetime.Guard([offer](bool) { ++*offer->calls; }));
    scene.Destroy(o);
    scene.Frame(0.1f);
    PublisherService::CloseAd();
    Ticks(1);
    EXPECT_EQ(calls, 0);
}

TEST_F(PublisherTest, EventsAreJsonLinesWithEveryStringEscaped) {
    PublisherSettings s;
    s.eventLogPath = testing_support::FreshPath("events.jsonl");
    s.echoEvents = true;
    testing_support::ResetServices(s);
    ::testing::internal::CaptureStdout();
    PublisherService::ReportLevelStart();
    // Six ticks move the log's clock to 1.500, the time each later event carries.
    Ticks(6);
    PublisherService::ReportEvent("Sublevel passed");
    PublisherService::ReportEvent("say \"hi\" \\ back\nslash\t\x01\x1f caf\xc3\xa9");
    PublisherService::ReportLevelEnd(false, 1234);
    PublisherService::ReportLevelEnd(true, std::nanf(""));
    const std::string echoed = ::testing::internal::GetCapturedStdout();
    const std::vector<std::string> expected = {
        R"({"time":0.000,"event":"level_start"})",
        R"({"time":1.500,"event":"custom","name":"Sublevel passed"})",
        R"({"time":1.500,"event":"custom","name":"say \"hi\" \\ back\nslash\t\u0001\u001f café"})",
        R"({"time":1.500,"event":"level_end","levelComplete":false,"score":1234})",
        R"({"time":1.500,"event":"level_end","levelComplete":true,"score":null})",
    };
    EXPECT_EQ(testing_support::ReadLines(s.eventLogPath), expected);
    std::string all;
    for (const auto& line : expected) all += line + "\n";
    EXPECT_EQ(echoed, all);
}

TEST_F(PublisherTest, EventLogSitsNextToThePreferencesFileAndAppends) {
    const std::string prefs = testing_support::FreshPath("prefs.db");
    const std::string log = (std::filesystem::path(prefs).parent_path() / "events.jsonl").string();
    // The second run opens the same store again and must add to the log: 2 lines at the end, where
    // a log truncated on opening would leave 1.
    for (int run = 0; run < 2; ++run) {
        Preferences::Open(prefs);
        EXPECT_EQ(PublisherService::EventLogPath(), log);
        PublisherService::ReportEvent("run " + std::to_string(run));
        Preferences::Close();
    }
    EXPECT_EQ(testing_support::ReadLines(log).size(), 2u);
    Preferences::Open(":memory:");
    EXPECT_EQ(PublisherService::EventLogPath(), "") << "an in-memory store keeps no log";
    ::testing::internal::CaptureStdout();
    PublisherService::ReportEvent("quiet");
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "") << "no echo unless asked";
}

TEST_F(PublisherTest, JsonNumbers) {
    EXPECT_EQ(JsonNumber(1234), "1234");
    EXPECT_EQ(JsonNumber(-0.5f), "-0.5");
    EXPECT_EQ(JsonNumber(1e10f), "1e+10");
    EXPECT_EQ(JsonNumber(INFINITY), "null");
    // The length is given because a string built from the bare literal would stop at the NUL and
    // never test its escape.
    EXPECT_EQ(JsonString(std::string("a\0b", 3)), "\"a\\u0000b\"");
}

TEST_F(PublisherTest, CohortOverrideAndConsentAnswerSurviveARestart) {
    const std::string prefs = testing_support::FreshPath("prefs.db");
    Preferences::Open(prefs);
    PublisherService::SetLaunchCohort("Follow");
    EXPECT_EQ(PublisherService::RequestCohort(), "Follow");
    PublisherService::OverrideCohort("Fog Filled");
    PublisherService::ShowPrivacyBanner();
    EXPECT_TRUE(PublisherService::Overlays().privacyBanner);
    PublisherService::AnswerPrivacyBanner();
    Preferences::Close();

    // Clears what the service remembers in memory, so the answers below can come only from the
    // reopened file. The launch cohort is set again as at a real start, and the stored override
    // must win over it.
    testing_support::ResetServices();
    Preferences::Open(prefs);
    PublisherService::SetLaunchCohort("Follow");
    EXPECT_EQ(PublisherService::RequestCohort(), "Fog Filled");
    PublisherService::ShowPrivacyBanner();
    EXPECT_FALSE(PublisherService::Overlays().privacyBanner) << "answered before";
}

TEST_F(PublisherTest, PrivacyOverlays) {
    PublisherSettings outside;
    outside.privacyApplies = false;
    testing_support::ResetServices(outside);
    PublisherService::ShowPrivacyBanner();
    EXPECT_FALSE(PublisherService::Overlays().privacyBanner);

    int closed = 0;
    PublisherService::ShowPrivacySettings([&] { ++closed; });
    EXPECT_TRUE(PublisherService::Overlays().privacySettings);
    PublisherService::ClosePrivacySettings();
    // The second close finds nothing open and must not queue the callback again.
    PublisherService::ClosePrivacySettings();
    EXPECT_FALSE(PublisherService::Overlays().privacySettings);
    EXPECT_EQ(closed, 0);
    Ticks(1);
    EXPECT_EQ(closed, 1);
}

TEST_F(PublisherTest, TheEventLogRollsOverAtItsLimitAndKeepsOneOlderLog) {
    PublisherSettings s;
    s.eventLogPath = testing_support::FreshPath("events.jsonl");
    testing_support::ResetServices(s);
    const std::string name(200, 'e');
    // Each event takes 242 bytes with its newline, so this writes about 2.9 times the limit:
    // enough for two rollovers, the second replacing the older log left by the first.
    const long lines = 3 * PublisherService::kEventLogLimitBytes / 250;
    for (long i = 0; i < lines; ++i) PublisherService::ReportEvent(name);
    const auto size = std::filesystem::file_size(s.eventLogPath);
    const auto older = std::filesystem::file_size(s.eventLogPath + ".1");
    EXPECT_LE(size, static_cast<std::uintmax_t>(PublisherService::kEventLogLimitBytes));
    EXPECT_LE(older, static_cast<std::uintmax_t>(PublisherService::kEventLogLimitBytes));
    // A log nine tenths full shows that it rolls over only when the next line would not fit, not
    // much earlier.
    EXPECT_GT(older, static_cast<std::uintmax_t>(PublisherService::kEventLogLimitBytes) * 9 / 10);
    for (const std::string& line : testing_support::ReadLines(s.eventLogPath + ".1"))
        EXPECT_EQ(line.back(), '}') << "whole lines only";
}

// What may lie at the log's place beside the store: a FIFO nobody reads, a
// link to another file, a folder. The game neither waits nor writes through
// the link, says so once, and plays on.
TEST_F(PublisherTest, TheEventLogIsOnlyEverARegularFile) {
    namespace fs = std::filesystem;
    const fs::path top = fs::path(testing_support::FreshPath("x")).parent_path();
    fs::path dir;
    // The makers below capture these by reference, so each round must assign them before calling
    // make.
    std::string log, victim;
    struct Case {
        const char* name;
        std::function<void()> make;
    };
    const std::vector<Case> cases = {
        {"a FIFO with no reader", [&] { ASSERT_EQ(mkfifo(log.c_str(), 0644), 0); }},
        {"a link to another file", [&] { fs::create_symlink(victim, log); }},
        {"a link to nothing", [&] { fs::create_symlink(dir / "nowhere", log); }},
        {"a folder", [&] { fs::create_directory(log); }},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dir = top / std::to_string(++n);
        fs::create_directories(dir);
        log = (dir / "events.jsonl").string();
        victim = (dir / "players-file").string();
        std::ofstream(victim) << "kept";
        c.make();
        PublisherSettings s;
        s.eventLogPath = log;
        // Each new configuration may complain once: three events to an unusable log give one line,
        // and the next case gets a line of its own.
        PublisherService::Configure(s);
        ::testing::internal::CaptureStderr();
        alarm(30);  // a log that waits for a reader would hang the test for good
        for (int i = 0; i < 3; ++i) PublisherService::ReportEvent("e");
        alarm(0);
        const std::string said = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
        EXPECT_EQ(testing_support::ReadLines(victim), std::vector<std::string>{"kept"});
        // Opening a dangling link for writing could create its target, so the target must still be
        // missing.
        EXPECT_FALSE(fs::exists(dir / "nowhere"));
    }
}
