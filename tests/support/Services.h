#pragma once
// Test helpers: fresh simulated services, and frames that tick them the way
// the app does (scene first, then the services).
#include <optional>

#include "engine/platform/LeaderboardService.h"
#include "engine/platform/PublisherService.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"

namespace testing_support {

// Publisher settings with adverts ready or not, and how an unattended
// advert ends (watched to the end, closed early, or left to the viewer).
inline engine::PublisherSettings Ads(bool ready,
                                     std::optional<bool> unattendedWatch = std::nullopt) {
    engine::PublisherSettings s;
    s.adsReady = ready;
    s.unattendedWatch = unattendedWatch;
    return s;
}

// A bare scene object with a button and the component T that listens to it.
template <class T>
T* MakeButton(engine::Scene& scene, const char* name) {
    engine::SceneObject* o = scene.CreateObject(name);
    o->AddComponent<engine::Button>();
    return o->AddComponent<T>();
}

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
