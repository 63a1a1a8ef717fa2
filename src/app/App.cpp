#include "app/App.h"

#include <cstdio>

#include "app/DrawMaze.h"
#include "engine/platform/Clock.h"
#include "engine/platform/LeaderboardService.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/PublisherService.h"
#include "engine/scene/Scene.h"
#include "game/LevelMgr.h"
#include "scene/SampleScene.h"

namespace {

constexpr float kHeadlessFrameTime = 1.0f / 60.0f;

void ConfigureServices(const Options& o) {
    engine::PublisherService::SetLaunchCohort(o.cohort);
    engine::PublisherSettings settings;
    settings.adsReady = o.ads == "ready";
    if (o.headless) settings.unattendedWatch = o.adOutcome == "watched";
    settings.echoEvents = o.events;
    engine::PublisherService::Configure(settings);
}

// The services answer from their own tick, after the scene's frame.
void TickServices(float dt) {
    engine::PublisherService::Tick(dt);
    engine::LeaderboardService::Tick();
}

int RunHeadless(const Options& o) {
    engine::Clock clock;
    engine::Scene scene(&clock);
    scene.Load(kSampleScene);
    const int frames = o.frames >= 0 ? o.frames : 600;
    for (int i = 0; i < frames; ++i) {
        scene.Frame(kHeadlessFrameTime);
        TickServices(clock.deltaTime());
    }
    const LevelMgr* lm = scene.FindObjectOfType<LevelMgr>();
    std::printf("headless: frames=%d time=%.2fs objects=%zu level=%d best=%lld\n", frames,
                clock.time(), scene.objectCount(), lm ? lm->GetLevel() : 0,
                lm ? static_cast<long long>(lm->GetBestScore()) : 0LL);
    return 0;
}

}  // namespace

int RunApp(const Options& o) {
    if (!o.drawMaze.empty()) {
        engine::PublisherService::SetLaunchCohort(o.cohort);
        return RunDrawMaze(o);
    }
    engine::Preferences::Open(o.prefs.empty() ? engine::Preferences::DefaultPath() : o.prefs);
    ConfigureServices(o);
    RegisterSampleScene();
    return RunHeadless(o);
}
