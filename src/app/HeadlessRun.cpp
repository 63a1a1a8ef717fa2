#include "app/HeadlessRun.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "app/StopSignal.h"
#include "autoplay/Autopilot.h"
#include "autoplay/LeakWatch.h"
#include "autoplay/SearchSolver.h"
#include "autoplay/Solver.h"
#include "engine/platform/Preferences.h"
#include "engine/scene/Scene.h"
#include "game/GameMgr.h"
#include "game/GameSystem.h"
#include "game/LevelMgr.h"
#include "maze/Maze.h"
#include "session/GameSession.h"
#include "storage/PrefKeys.h"
#include "storage/StoredValues.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// One line per level; the last field is game time over wall time.
void PrintLevel(const LevelReport& r, double wallSeconds) {
    std::printf(
        "level %d (shown %d): sublevels=%d perfect=%d score=%lld best=%lld seconds=%.1f skips=%d "
        "speed=%.0fx\n",
        r.level, r.displayLevel, r.subLevels, r.perfects, static_cast<long long>(r.score),
        static_cast<long long>(r.bestScore), r.seconds, r.skips,
        wallSeconds > 0 ? r.seconds / wallSeconds : 0.0);
    std::fflush(stdout);
}

// A range starts at its first level unless the store is already further on
// (a restarted run resumes where it was); progress never moves back.
void PlaceInRange(const Options& o) {
    const int stored = storage::StoredLevel();
    if (stored < o.levelFrom) engine::Preferences::WriteInt(keys::Level, o.levelFrom);
}

}  // namespace

int RunHeadlessGame(const Options& o) {
    const bool levels = o.levelFrom > 0;
    if (levels) PlaceInRange(o);
    GameSession session;
    session.Start();
    Autopilot pilot(session);
    auto levelStart = std::chrono::steady_clock::now();
    pilot.onLevelDone = [&levelStart](const LevelReport& r) {
        const auto now = std::chrono::steady_clock::now();
        PrintLevel(r, std::chrono::duration<double>(now - levelStart).count());
        levelStart = now;
    };
    const bool autoplay = o.autoplay || levels;
    const int lastLevel = levels ? o.levelTo : -1;
    long frames = 0;
    if (levels && storage::StoredLevel() > o.levelTo) {
        std::printf("progress: level=%d is past the range %d-%d; nothing to play\n",
                    storage::StoredLevel(), o.levelFrom, o.levelTo);
        return 0;
    }
    const long frameLimit = o.frames >= 0 ? o.frames : (autoplay ? 60L * 60 * 60 * 10 : 600);
    while (frames < frameLimit && !StopRequested()) {
        if (autoplay) pilot.Step(kFrame);
        session.Frame(kFrame);
        ++frames;
        const LevelMgr* lm = session.levelMgr();
        if (lastLevel > 0 && lm && lm->GetLevel() > lastLevel &&
            session.gameSystem()->GetGameState() == GameState::finish)
            break;
    }
    if (autoplay) pilot.Step(kFrame);  // reports the level that just ended
    const LevelMgr* lm = session.levelMgr();
    const double t = session.clock().time();
    std::printf("progress: level=%d best=%lld levels_played=%d frames=%ld simulated=%.1fs\n",
                lm ? lm->GetLevel() : 0, lm ? static_cast<long long>(lm->GetBestScore()) : 0LL,
                pilot.levelsDone(), frames, t);
    return StopRequested() ? 128 + StopRequested() : 0;
}

int RunOneMaze(const Options& o) {
    engine::Preferences::WriteInt(keys::Level, o.level);
    GameSession session;
    session.Start();
    session.Frame(kFrame);  // start-up: the level is prepared behind the map
    GameMgr* game = session.gameMgr();
    LevelMgr* lm = session.levelMgr();
    GameSystem* system = session.gameSystem();
    system->StartLevel();
    Maze* maze = game->mazes.at(0);
    // Only this maze: the others of the level are put away.
    for (Maze* m : game->mazes) m->gameObject()->SetActive(m == maze);
    game->ballsPool->Init();
    maze->InitForLevel(o.level, o.sublevel);
    maze->GenerateBalls();
    maze->SetTargetXRotation(0, true);
    game->Pause();
    const std::int64_t before = lm->GetLevelScore();
    LeakWatch leaks;
    leaks.Reset(*maze);
    auto step = [&](float delta) {
        maze->HandleDelta(delta);
        session.Frame(kFrame);
        leaks.Observe(*maze);
        return maze->IsActive();
    };
    Solver realtime;
    realtime.Reset(*maze);
    SearchSolver search({step, [] { return StopRequested() != 0; }}, o.jobs);
    const bool searching = o.solver == "search";
    const int spawned = maze->GetTotalBalls();
    const double start = session.clock().time();
    const double limit = o.frames >= 0 ? o.frames * kFrame : 120.0;
    while (maze->IsActive() && session.clock().time() - start < limit && !StopRequested())
        step(searching ? search.NextDelta(*maze, kFrame) : realtime.NextDelta(*maze, kFrame));
    std::printf("maze level=%d sublevel=%d balls=%d out=%d seconds=%.1f score=%lld leaked=%d\n",
                o.level, o.sublevel, spawned, maze->GetCompleteBalls(),
                session.clock().time() - start,
                static_cast<long long>(lm->GetLevelScore() - before), leaks.leaks());
    return StopRequested() ? 128 + StopRequested() : 0;
}
