#pragma once
// The publisher's service, simulated in-process. This part holds the cohort
// text: given on the command line, replaced for the rest of the run (and
// kept in the preferences database) by OverrideCohort.
#include <optional>
#include <string>

namespace engine {

class PublisherService {
public:
    // The cohort text, or nothing when none was handed out.
    static std::optional<std::string> RequestCohort();
    // Developer panel: replaces the cohort text and keeps it across restarts.
    static void OverrideCohort(const std::string& cohort);
    // Start-up: the command line's cohort, unless an override was stored.
    static void SetLaunchCohort(std::optional<std::string> cohort);
    // Tests: forget the launch cohort and the stored override.
    static void ResetForTests(std::optional<std::string> cohort = std::nullopt);
};

}  // namespace engine
