#include "common/Cohort.h"

#include <cstdint>
#include <unordered_map>

#include "engine/platform/PublisherService.h"

bool HasCohortFlag(const std::string& flag) {
    // The cohort text may be any length (a stored override): each flag is
    // looked for once per text, not on every frame.
    static std::uint64_t version = 0;
    static std::unordered_map<std::string, bool> found;
    if (engine::PublisherService::CohortVersion() != version) {
        found.clear();
        version = engine::PublisherService::CohortVersion();
    }
    if (const auto it = found.find(flag); it != found.end()) return it->second;
    const auto& cohort = engine::PublisherService::RequestCohort();
    return found[flag] = cohort && cohort->find(flag) != std::string::npos;
}
