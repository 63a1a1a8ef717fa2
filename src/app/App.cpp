#include "app/App.h"

#include <cstdio>

#include "app/DemoScene.h"
#include "app/WindowRun.h"

#include "engine/platform/Clock.h"
#include "engine/platform/Preferences.h"
#include "engine/scene/Scene.h"
#include "game/LevelMgr.h"
#include "scene/SampleScene.h"

namespace {

constexpr float kHeadlessFrameTime = 1.0f / 60.0f;

int RunHeadless(const Options& o) {
    engine::Clock clock;
    engine::Scene scene(&clock);
    scene.Load(kSampleScene);
    const int frames = o.frames >= 0 ? o.frames : 600;
    for (int i = 0; i < frames; ++i) scene.Frame(kHeadlessFrameTime);
    const LevelMgr* lm = scene.FindObjectOfType<LevelMgr>();
    std::printf("headless: frames=%d time=%.2fs objects=%zu level=%d best=%lld\n", frames,
                clock.time(), scene.objectCount(), lm ? lm->GetLevel() : 0,
                lm ? static_cast<long long>(lm->GetBestScore()) : 0LL);
    return 0;
}

}  // namespace

int RunApp(const Options& o) {
    engine::Preferences::Open(o.prefs.empty() ? engine::Preferences::DefaultPath() : o.prefs);
    RegisterSampleScene();
    RegisterDemoScene();
    if (!o.screenshot.empty()) return RunScreenshot(o);
    if (o.headless) return RunHeadless(o);
    return RunWindow(o);
}
