#pragma once
// The publisher's service, simulated in-process: no network, no real
// adverts. What it models, and how:
//
// - Cohort text: given on the command line, replaced for the rest of the
//   run (and kept in the preferences database) by OverrideCohort.
// - Analytics: every report is one JSON line appended to a log file (by
//   default events.jsonl next to the preferences file; none for an
//   in-memory store) and, when asked, echoed to stdout. A log past
//   kEventLogLimitBytes becomes <log>.1 (replacing the one before), so the
//   two hold at most twice that.
// - Adverts: a banner strip, and full-screen interstitial and rewarded
//   adverts as timed overlays counted down in game time. The overlay state
//   is plain data (Overlays()) for a renderer to draw; the close button of
//   a full-screen advert is CloseAd(). A rewarded advert closed before its
//   countdown ends was not watched. Headless runs have nobody at the screen:
//   PublisherSettings::unattendedWatch then decides every rewarded advert.
// - Consent and cross-promotion: small overlays with flags in Overlays().
//
// Every callback runs from Tick, on the main thread, never from inside the
// call that asked for it. The app calls Tick once per frame.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace engine {

struct PublisherSettings {
    bool adsReady = true;  // --ads ready|none
    // Nobody at the screen (headless): true lets every rewarded advert run
    // to its end, false closes it early (--ad-outcome watched|closed).
    // Unset: only CloseAd() ends an advert early.
    std::optional<bool> unattendedWatch;
    bool echoEvents = false;     // --events
    std::string eventLogPath;    // empty: next to the preferences file
    bool privacyApplies = true;  // the player is where consent is asked
};

enum class AdKind { None, Interstitial, Rewarded };

// The full-screen advert being shown.
struct AdOverlay {
    AdKind kind = AdKind::None;
    float duration = 0;     // seconds
    float secondsLeft = 0;  // the countdown shown on it
    bool canClose = false;  // its close button is shown and works
};

struct PublisherOverlays {
    bool banner = false;           // advert strip along the bottom edge
    bool crossPromotion = false;   // small promotion tile
    bool privacyBanner = false;    // consent banner until the player answers
    bool privacySettings = false;  // consent settings panel
    AdOverlay ad;
};

class PublisherService {
public:
    using Done = std::function<void()>;
    using Flag = std::function<void(bool)>;

    // Seconds an interstitial lasts, and after which it can be closed.
    static constexpr float kInterstitialSeconds = 3;
    static constexpr float kInterstitialCloseAfter = 1;
    // Seconds a rewarded advert counts down; closable at any time.
    static constexpr float kRewardedSeconds = 5;
    // When an unattended viewer who does not watch closes a rewarded advert.
    static constexpr float kUnattendedCloseAfter = 1;
    // Least game time from the end of one full-screen advert to the next
    // interstitial, unless the caller ignores the conditions.
    static constexpr float kInterstitialGap = 30;

    // The cohort text, or nothing when none was handed out.
    static const std::optional<std::string>& RequestCohort();
    // Changes whenever the cohort text may have changed.
    static std::uint64_t CohortVersion();
    // Developer panel: replaces the cohort text and keeps it across restarts.
    static void OverrideCohort(const std::string& cohort);
    // The stored override, if any; clearing it brings back the launch cohort.
    static std::optional<std::string> CohortOverride();
    static void ClearCohortOverride();
    // Start-up: the command line's cohort, unless an override was stored.
    static void SetLaunchCohort(std::optional<std::string> cohort);
    // Tests: forget the launch cohort and the stored override, and return
    // the adverts, overlays, pending callbacks and settings to their start.
    static void ResetForTests(std::optional<std::string> cohort = std::nullopt);

    static void Configure(PublisherSettings settings);
    static const PublisherSettings& Settings();

    // Advances the overlays by dt seconds of game time, then runs the
    // callbacks that are due.
    static void Tick(float dt);

    // Analytics.
    static void ReportLevelStart();
    static void ReportLevelEnd(bool levelComplete, float score);
    static void ReportEvent(const std::string& name);
    // The log file the reports go to ("" when none).
    static std::string EventLogPath();
    static constexpr long kEventLogLimitBytes = 1 << 20;

    // Adverts.
    static void ShowBannerAd(Flag onResult = {});
    // onComplete runs once the interstitial closes, or on the next tick when
    // none is shown (no advert, another one up, or too soon after the last).
    static void ShowInterstitialAd(Done onComplete, bool ignoreConditions);
    // An advert is available and none is showing.
    static bool IsRewardedAdReady();
    // onComplete(true) only when the countdown ran out; false when closed
    // early or when none could be shown.
    static void ShowRewardedAd(Flag onComplete);
    // The close button of the full-screen advert; ignored while it cannot
    // be closed.
    static void CloseAd();

    // Cross-promotion: success receives the promoted asset's name.
    static void ShowCrossPromotion(std::function<void(const std::string&)> onSuccess, Done onFail);
    static void HideCrossPromotion();

    // Consent. The banner shows until the player answers (kept in the
    // preferences database), and only where consent applies.
    static void ShowPrivacyBanner();
    static void AnswerPrivacyBanner();
    static void RequestPrivacyApplicability(Flag onResult);
    static void ShowPrivacySettings(Done onClosed = {});
    static void ClosePrivacySettings();

    static const PublisherOverlays& Overlays();
};

}  // namespace engine
