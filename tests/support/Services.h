#pragma once
// Test helpers: fresh simulated services, and frames that tick them the way
// the app does (scene first, then the services).
#include "engine/platform/LeaderboardService.h"
#include "engine/platform/PublisherService.h"
#include "engine/scene/Scene.h"

namespace testing_support {

inline void ResetServices(engine::PublisherSettings settings = {}) {
    engine::PublisherService::ResetForTests();
    engine::PublisherService::Configure(std::move(settings));
    engine::LeaderboardService::ResetForTests();
}

inline void TickServices(float dt) {
    engine::PublisherService::Tick(dt);
    engine::LeaderboardService::Tick();
}

inline void Frames(engine::Scene& scene, float dt, int count = 1) {
    for (int i = 0; i < count; ++i) {
        scene.Frame(dt);
        TickServices(scene.clock().deltaTime());
    }
}

}  // namespace testing_support
