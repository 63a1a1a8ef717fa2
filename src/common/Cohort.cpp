#include "common/Cohort.h"

#include "engine/platform/PublisherService.h"

bool HasCohortFlag(const std::string& flag) {
    const auto cohort = engine::PublisherService::RequestCohort();
    return cohort && cohort->find(flag) != std::string::npos;
}
