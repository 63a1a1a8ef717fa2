#include "engine/platform/PublisherService.h"

#include "engine/platform/Preferences.h"

namespace engine {

namespace {
constexpr const char* kOverrideKey = "publisher.cohort_override";
std::optional<std::string> g_launch;
std::optional<std::string> g_override;
bool g_overrideLoaded = false;
}  // namespace

std::optional<std::string> PublisherService::RequestCohort() {
    if (!g_overrideLoaded) {
        g_override = Preferences::ReadText(kOverrideKey);
        g_overrideLoaded = true;
    }
    return g_override ? g_override : g_launch;
}

void PublisherService::OverrideCohort(const std::string& cohort) {
    g_override = cohort;
    g_overrideLoaded = true;
    Preferences::WriteText(kOverrideKey, cohort);
}

void PublisherService::SetLaunchCohort(std::optional<std::string> cohort) {
    g_launch = std::move(cohort);
    g_overrideLoaded = false;
}

void PublisherService::ResetForTests(std::optional<std::string> cohort) {
    g_launch = std::move(cohort);
    g_override.reset();
    g_overrideLoaded = true;
}

}  // namespace engine
