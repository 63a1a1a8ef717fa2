/*
 * Plays the part of an ad and publishing service inside the process: ads, promotion and privacy
 * screens are entries in an overlay state read through Overlays(), and events are JSON lines
 * appended to a log. Requests change that state at once, but the callers' callbacks are posted to
 * a queue and run from Tick, which also moves the clock and the ad on screen. Tick must therefore
 * be called regularly, or ads neither end nor report. The cohort is held apart from this state, as
 * a launch value that a stored override outranks.
 */
#include "engine/platform/PublisherService.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>

#include "engine/platform/CallbackQueue.h"
#include "engine/platform/JsonText.h"
#include "engine/platform/OutputFile.h"
#include "engine/platform/Preferences.h"

namespace engine {

namespace {

constexpr const char* kOverrideKey = "publisher.cohort_override";
constexpr const char* kPrivacyAnsweredKey = "publisher.privacy_answered";
constexpr const char* kPromotedAsset = "cross_promo_tile";

std::optional<std::string> g_launch;
std::optional<std::string> g_override;
// False means the stored override has not been read yet, which an empty g_override alone could not
// tell from "read, and there is none".
bool g_overrideLoaded = false;
// Goes up on every call that may change the cohort, even when the value stays the same.
std::uint64_t g_cohortVersion = 0;

struct State {
    PublisherSettings settings;
    PublisherOverlays overlays;
    PublisherService::Flag adDone;  // completion of the advert on screen
    float adElapsed = 0;
    double time = 0;
    // Empty until a first ad has ended, so the first interstitial does not wait for the gap.
    std::optional<double> lastAdEnd;
    PublisherService::Done privacySettingsClosed;
    CallbackQueue due;
};

State g;

// The overlay is cleared before the queued callback runs, so that callback finds no ad on screen
// and may start the next one. Rewarded ads set lastAdEnd too and so delay the next interstitial.
void EndAd(bool watched) {
    g.due.Post([done = std::move(g.adDone), watched] {
        if (done) done(watched);
    });
    // A moved-from std::function has an unspecified value, so it is emptied explicitly.
    g.adDone = nullptr;
    g.overlays.ad = {};
    g.lastAdEnd = g.time;
}

// Callers check first that no ad is showing: a running ad's callback would be overwritten here and
// never called.
void StartAd(AdKind kind, float duration, PublisherService::Flag done) {
    g.overlays.ad = {kind, duration, duration, kind == AdKind::Rewarded};
    g.adDone = std::move(done);
    g.adElapsed = 0;
}

void AdvanceAd(float dt) {
    AdOverlay& ad = g.overlays.ad;
    if (ad.kind == AdKind::None) return;
    g.adElapsed += dt;
    ad.secondsLeft = std::max(0.0f, ad.duration - g.adElapsed);
    ad.canClose =
        ad.kind == AdKind::Rewarded || g.adElapsed >= PublisherService::kInterstitialCloseAfter;
    // Unless unattendedWatch is set, a rewarded ad closes by itself as unwatched. This is tested
    // before the normal end, so one long step that passes both limits reports false.
    const bool viewerCloses = ad.kind == AdKind::Rewarded && g.settings.unattendedWatch == false &&
                              g.adElapsed >= PublisherService::kUnattendedCloseAfter;
    if (viewerCloses)
        EndAd(false);
    else if (ad.secondsLeft <= 0)
        EndAd(true);
}

// ignoreConditions waives only the gap since the last ad; ads not being ready or another ad on
// screen still refuse.
bool InterstitialAllowed(bool ignoreConditions) {
    if (!g.settings.adsReady || g.overlays.ad.kind != AdKind::None) return false;
    return ignoreConditions || !g.lastAdEnd ||
           g.time - *g.lastAdEnd >= PublisherService::kInterstitialGap;
}

// Opens the JSON object that Emit closes: at 1.5 seconds it gives {"time":1.500, with the comma
// ready for the next field.
std::string TimeField() {
    char buf[48];
    std::snprintf(buf, sizeof buf, "{\"time\":%.3f,", g.time);
    return buf;
}

// A full log starts again; the last one is kept beside it. Only a regular
// file is rolled over: a link is never followed.
void RollOver(const std::string& path, size_t adding) {
    // Errors go to ec instead of being thrown; a failed rename just leaves the log growing.
    std::error_code ec;
    const auto status = std::filesystem::symlink_status(path, ec);
    if (ec || !std::filesystem::is_regular_file(status)) return;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec || size + adding <= static_cast<std::uintmax_t>(PublisherService::kEventLogLimitBytes))
        return;
    // Replaces an earlier ".1", so one old log is kept at most.
    std::filesystem::rename(path, path + ".1", ec);
}

void AppendToLog(const std::string& line) {
    static std::string toldAbout;  // one line per log that cannot be written
    const std::string path = PublisherService::EventLogPath();
    if (path.empty()) return;
    RollOver(path, line.size());
    if (AppendToRegularFile(path, line) || toldAbout == path) return;
    toldAbout = path;
    std::fprintf(stderr,
                 "publisher: could not append to the event log %s (not a regular file, or no "
                 "room); events are not logged\n",
                 path.c_str());
}

// Takes members without braces or a trailing comma; a level start at 1.5 seconds becomes
// {"time":1.500,"event":"level_start"} on a line of its own.
void Emit(const std::string& fields) {
    const std::string line = TimeField() + fields + "}\n";
    AppendToLog(line);
    if (g.settings.echoEvents) {
        std::fputs(line.c_str(), stdout);
        std::fflush(stdout);
    }
}

}  // namespace

// Reads the store on the first call only. The result refers to a global, so copy it if it must
// outlast a later cohort change.
const std::optional<std::string>& PublisherService::RequestCohort() {
    if (!g_overrideLoaded) {
        g_override = Preferences::ReadText(kOverrideKey);
        g_overrideLoaded = true;
    }
    return g_override ? g_override : g_launch;
}

void PublisherService::OverrideCohort(const std::string& cohort) {
    ++g_cohortVersion;
    g_override = cohort;
    g_overrideLoaded = true;
    Preferences::WriteText(kOverrideKey, cohort);
}

std::uint64_t PublisherService::CohortVersion() { return g_cohortVersion; }

std::optional<std::string> PublisherService::CohortOverride() {
    // Called for its side effect of loading the override.
    RequestCohort();
    return g_override;
}

void PublisherService::ClearCohortOverride() {
    ++g_cohortVersion;
    g_override.reset();
    g_overrideLoaded = true;
    Preferences::RemoveText(kOverrideKey);
}

void PublisherService::SetLaunchCohort(std::optional<std::string> cohort) {
    ++g_cohortVersion;
    g_launch = std::move(cohort);
    // Makes the next request read the stored override again, which still wins over the new launch
    // value.
    g_overrideLoaded = false;
}

void PublisherService::ResetForTests(std::optional<std::string> cohort) {
    ++g_cohortVersion;
    g_launch = std::move(cohort);
    g_override.reset();
    // Marked as loaded so that an override left in the store cannot leak into a test.
    g_overrideLoaded = true;
    g = State{};
}

void PublisherService::Configure(PublisherSettings settings) { g.settings = std::move(settings); }
const PublisherSettings& PublisherService::Settings() { return g.settings; }
const PublisherOverlays& PublisherService::Overlays() { return g.overlays; }

// The clock moves first so that an ad ending now is stamped with the current time, and the queue
// runs last so that its callback can go out in the same tick.
void PublisherService::Tick(float dt) {
    g.time += dt;
    AdvanceAd(dt);
    g.due.RunPending();
}

void PublisherService::ReportLevelStart() { Emit("\"event\":\"level_start\""); }

void PublisherService::ReportLevelEnd(bool levelComplete, float score) {
    Emit(std::string("\"event\":\"level_end\",\"levelComplete\":") +
         (levelComplete ? "true" : "false") + ",\"score\":" + JsonNumber(score));
}

void PublisherService::ReportEvent(const std::string& name) {
    Emit("\"event\":\"custom\",\"name\":" + JsonString(name));
}

// A configured path wins; otherwise the log sits beside the store, so /a/b.db gives
// /a/events.jsonl. A session in memory gives "", which turns file logging off.
std::string PublisherService::EventLogPath() {
    if (!g.settings.eventLogPath.empty()) return g.settings.eventLogPath;
    const std::string& prefs = Preferences::Path();
    if (!Preferences::OnDisk() || prefs.empty()) return "";
    return (std::filesystem::path(prefs).parent_path() / "events.jsonl").string();
}

void PublisherService::ShowBannerAd(Flag onResult) {
    const bool shown = g.settings.adsReady;
    g.overlays.banner = shown;
    if (onResult) g.due.Post([onResult, shown] { onResult(shown); });
}

void PublisherService::ShowInterstitialAd(Done onComplete, bool ignoreConditions) {
    // Adapts the callback to the ad's flag signature and drops the flag: the caller hears back the
    // same way whether the ad was shown or refused.
    auto done = [onComplete = std::move(onComplete)](bool) {
        if (onComplete) onComplete();
    };
    if (InterstitialAllowed(ignoreConditions))
        StartAd(AdKind::Interstitial, kInterstitialSeconds, std::move(done));
    else
        g.due.Post([done] { done(false); });
}

bool PublisherService::IsRewardedAdReady() {
    return g.settings.adsReady && g.overlays.ad.kind == AdKind::None;
}

// False reaches the caller both when no ad could start and when it was closed before its end.
void PublisherService::ShowRewardedAd(Flag onComplete) {
    if (IsRewardedAdReady())
        StartAd(AdKind::Rewarded, kRewardedSeconds, std::move(onComplete));
    else if (onComplete)
        g.due.Post([onComplete] { onComplete(false); });
}

void PublisherService::CloseAd() {
    // canClose is refreshed by Tick, so an interstitial ignores closing until enough time has
    // passed.
    if (g.overlays.ad.kind == AdKind::None || !g.overlays.ad.canClose) return;
    EndAd(false);
}

void PublisherService::ShowCrossPromotion(std::function<void(const std::string&)> onSuccess,
                                          Done onFail) {
    g.overlays.crossPromotion = g.settings.adsReady;
    if (g.settings.adsReady && onSuccess)
        g.due.Post([onSuccess] { onSuccess(kPromotedAsset); });
    else if (!g.settings.adsReady && onFail)
        g.due.Post(onFail);
}

void PublisherService::HideCrossPromotion() { g.overlays.crossPromotion = false; }

void PublisherService::ShowPrivacyBanner() {
    // Any stored text counts as an answer; its value is not looked at.
    if (g.settings.privacyApplies && !Preferences::ReadText(kPrivacyAnsweredKey))
        g.overlays.privacyBanner = true;
}

void PublisherService::AnswerPrivacyBanner() {
    g.overlays.privacyBanner = false;
    Preferences::WriteText(kPrivacyAnsweredKey, "1");
}

void PublisherService::RequestPrivacyApplicability(Flag onResult) {
    if (onResult)
        g.due.Post([onResult, applies = g.settings.privacyApplies] { onResult(applies); });
}

void PublisherService::ShowPrivacySettings(Done onClosed) {
    g.overlays.privacySettings = true;
    g.privacySettingsClosed = std::move(onClosed);
}

void PublisherService::ClosePrivacySettings() {
    // A repeated close stops here, so the callback is not posted twice.
    if (!g.overlays.privacySettings) return;
    g.overlays.privacySettings = false;
    g.due.Post(std::move(g.privacySettingsClosed));
    g.privacySettingsClosed = nullptr;
}

}  // namespace engine
