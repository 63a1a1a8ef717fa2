#include "app/App.h"

#include <cstdio>
#include <optional>
#include <string>

#include "app/HeadlessRun.h"
#include "app/WebRun.h"
#include "app/WindowRun.h"
#include "assembly/GameScene.h"
#include "engine/audio/Audio.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/PublisherService.h"
#include "session/ReplayFile.h"
#include "session/ReplayPlayer.h"
#include "testbed/DemoScene.h"
#include "tools/DrawMaze.h"
#include "tools/Sweep.h"

namespace {

void ConfigureServices(const Options& o) {
    engine::PublisherService::SetLaunchCohort(o.cohort);
    engine::PublisherSettings settings;
    settings.adsReady = o.ads == "ready";
    if (o.headless) settings.unattendedWatch = o.adOutcome == "watched";
    settings.echoEvents = o.events;
    engine::PublisherService::Configure(settings);
}

// A single maze and a scene other than the game's never touch a store; a
// screen opened for a picture plays on a copy of the named store (or on
// none), never writing it.
void OpenStore(const Options& o) {
    using engine::Preferences;
    const bool otherScene = !o.scene.empty() && o.scene != kGameSceneName;
    if (o.level > 0 || otherScene || (!o.show.empty() && o.prefs.empty()))
        return Preferences::Open(":memory:");
    if (!o.show.empty()) return Preferences::OpenCopy(o.prefs);
    if (!o.prefs.empty()) return Preferences::Open(o.prefs);
    const std::string path = Preferences::DefaultPath();
    if (path.empty())
        std::fprintf(stderr,
                     "mazegame: no home folder for the saved progress (HOME unset), progress is "
                     "kept for this session only\n");
    Preferences::Open(path.empty() ? ":memory:" : path);
}

// The header decides what is played and from which stored values; the flags
// only where (window, headless, a screenshot).
int RunReplay(Options o) {
    std::string why;
    std::optional<ReplayFile> file = ReplayFile::Load(o.replay, why);
    ReplayPlayer player;
    if (!file || !player.Open(std::move(*file), why)) {
        std::fprintf(stderr, "mazegame: --replay %s: %s\n", o.replay.c_str(), why.c_str());
        return 2;
    }
    player.ApplyHeader();
    RegisterGameScene();
    o.width = player.header().width;
    o.height = player.header().height;
    o.device = player.header().device;
    if (!o.screenshot.empty()) return RunScreenshot(o, &player);
    if (o.headless) return RunReplayHeadless(player);
#ifdef __EMSCRIPTEN__
    std::fprintf(stderr, "mazegame: --replay: replays play on the desktop build\n");
    return 2;
#else
    return RunWindow(o, &player);
#endif
}

int RunMode(const Options& o) {
    if (!o.replay.empty()) return RunReplay(o);
    OpenStore(o);
    ConfigureServices(o);
    RegisterGameScene();
    RegisterDemoScene();
    if (!o.screenshot.empty()) return RunScreenshot(o);
    if (o.level > 0) return RunOneMaze(o);
    if (o.headless) return RunHeadlessGame(o);
#ifdef __EMSCRIPTEN__
    return RunBrowser(o);
#else
    return RunWindow(o);
#endif
}

}  // namespace

int RunApp(const Options& o) {
    if (!o.drawMaze.empty()) {
        engine::PublisherService::SetLaunchCohort(o.cohort);
        return RunDrawMaze(o);
    }
    if (o.sweepFrom > 0) return RunSweep(o);
    // A path given on the command line that cannot be the store is refused
    // before anything is touched.
    if (!o.prefs.empty())
        if (const std::string why = engine::Preferences::Unsuitable(o.prefs); !why.empty()) {
            std::fprintf(stderr, "mazegame: --prefs: %s\n", why.c_str());
            return 2;
        }
    // A replay is written at the end of the run: a FIFO or a folder at its
    // path is refused before the run, not found out after it.
    if (!o.record.empty())
        if (const std::string why = ReplayFile::Unwritable(o.record); !why.empty()) {
            std::fprintf(stderr, "mazegame: --record: %s\n", why.c_str());
            return 2;
        }
    const int status = RunMode(o);
#ifndef __EMSCRIPTEN__
    // The browser keeps running the game after this returns. The audio
    // thread stops before the mixer it reads goes with the statics.
    engine::Audio::Stop();
    // Progress that could not be saved fails the run, as an output not written does.
    if (!engine::Preferences::Close() && status == 0) return 1;
#endif
    return status;
}
