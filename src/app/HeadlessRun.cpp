/*
 * Steps a game session at a fixed sixtieth of a second with no window, for a free or autoplayed
 * run, a single maze or a replay. The two played modes send their frames and turns through
 * Recording, which passes them on unchanged when no recording was asked for. The single maze and
 * its replay share PrepareOneMaze, so both start from the same state. The main loops poll
 * StopRequested, and a stop still leads to the summary line and an exit status.
 */
#include "app/HeadlessRun.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "autoplay/Autopilot.h"
#include "autoplay/LeakWatch.h"
#include "autoplay/MazeSolver.h"
#include "engine/platform/Application.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/Screen.h"
#include "engine/scene/Scene.h"
#include "game/GameMgr.h"
#include "game/GameSystem.h"
#include "game/LevelMgr.h"
#include "maze/Maze.h"
#include "session/BallsHash.h"
#include "session/GameSession.h"
#include "session/ReplayPlayer.h"
#include "session/ReplayRecorder.h"
#include "session/SolverRegistry.h"
#include "session/StopSignal.h"
#include "storage/PrefKeys.h"
#include "storage/StoredValues.h"

namespace {

// Game time counts frames, not wall time: 60 steps are one simulated second however fast the
// machine runs them.
constexpr float kFrame = 1.0f / 60.0f;

// One line per level; the last field is game time over wall time.
void PrintLevel(const LevelReport& r, double wallSeconds) {
    // 30 game seconds played in half a wall second print as 60x; a wall time of zero prints 0x
    // instead of dividing by it.
    std::printf(
        "level %d (shown %d): sublevels=%d perfect=%d score=%lld best=%lld seconds=%.1f skips=%d "
        "speed=%.0fx\n",
        r.level, r.displayLevel, r.subLevels, r.perfects, static_cast<long long>(r.score),
        static_cast<long long>(r.bestScore), r.seconds, r.skips,
        wallSeconds > 0 ? r.seconds / wallSeconds : 0.0);
    // Flushed per level so that progress shows at once even when stdout is a pipe or a file.
    std::fflush(stdout);
}

// A range starts at its first level unless the store is already further on
// (a restarted run resumes where it was); progress never moves back.
void PlaceInRange(const Options& o) {
    // For a range from 5, a stored 3 becomes 5 and a stored 7 stays.
    const int stored = storage::StoredLevel();
    if (stored < o.levelFrom) storage::StoreLevel(o.levelFrom);
}

// A replay of the run if one is asked for; written by Save when it ends.
struct Recording {
    std::unique_ptr<ReplayRecorder> recorder;
    std::string path;
    // An empty path leaves the recorder null, which the other methods test, so callers need no
    // check of their own.
    Recording(const Options& o, GameSession& session) : path(o.record) {
        if (!path.empty())
            recorder = std::make_unique<ReplayRecorder>(
                session,
                ReplayRecorder::HeaderFor(o, engine::Screen::width(), engine::Screen::height()));
    }
    void Frame(GameSession& session, float dt) {
        if (recorder) recorder->BeforeFrame(dt);
        session.Frame(dt);
        if (recorder) recorder->AfterFrame();
    }
    void Action(const ReplayAction& a) {
        if (recorder) recorder->Action(a);
    }
    // A failed write turns status 0 into 1, but a status that is already non-zero, such as 130 for
    // a stop, is kept.
    int Save(int status) const {
        std::string why;
        if (recorder && !recorder->Save(path, why)) {
            std::fprintf(stderr, "mazegame: --record: %s\n", why.c_str());
            return status == 0 ? 1 : status;
        }
        return status;
    }
};

}  // namespace

// Needs a started session. The start-up frame goes straight to the session and not through
// Recording, so a replay has to call this too, with the same level, sub-level and touch flag,
// before it plays the first recorded frame.
Maze* PrepareOneMaze(GameSession& session, int level, int sublevel, bool touch) {
    session.Frame(kFrame);  // start-up: the level is prepared behind the map
    GameMgr* game = session.gameMgr();
    session.gameSystem()->StartLevel();
    Maze* maze = game->mazes.at(0);
    // Only this maze: the others of the level are put away.
    for (Maze* m : game->mazes) m->gameObject()->SetActive(m == maze);
    game->ballsPool->Init();
    maze->InitForLevel(level, sublevel);
    maze->GenerateBalls();
    maze->SetTargetXRotation(0, true);
    // On the touch path the finger turns the maze through the level's own
    // road (the touch listener, the game flow), which a paused level closes.
    if (!touch) game->Pause();
    return maze;
}

int RunHeadlessGame(const Options& o) {
    const bool levels = o.levelFrom > 0;
    // The store is moved before the session exists, so the session starts on the level chosen
    // here.
    if (levels) PlaceInRange(o);
    GameSession session;
    Recording recording(o, session);
    session.Start();
    Autopilot pilot(session);
    pilot.onAction = [&recording](const ReplayAction& a) { recording.Action(a); };
    auto levelStart = std::chrono::steady_clock::now();
    // The wall clock restarts at each report, so the printed speed covers one level and not the
    // run so far.
    pilot.onLevelDone = [&levelStart](const LevelReport& r) {
        const auto now = std::chrono::steady_clock::now();
        PrintLevel(r, std::chrono::duration<double>(now - levelStart).count());
        levelStart = now;
    };
    const bool autoplay = o.autoplay || levels;
    const int lastLevel = levels ? o.levelTo : -1;
    long frames = 0;
    // A finished range that is started again ends here with success: for 5-8, a stored level of 9
    // leaves nothing to do.
    if (levels && storage::StoredLevel() > o.levelTo) {
        std::printf("progress: level=%d is past the range %d-%d; nothing to play\n",
                    storage::StoredLevel(), o.levelFrom, o.levelTo);
        return 0;
    }
    // Without a frame limit, autoplay may run 2,160,000 frames, ten hours of game time, and an
    // idle run 600 frames, ten seconds.
    const long frameLimit = o.frames >= 0 ? o.frames : (autoplay ? 60L * 60 * 60 * 10 : 600);
    while (frames < frameLimit && !StopRequested()) {
        if (autoplay) pilot.Step(kFrame);
        recording.Frame(session, kFrame);
        ++frames;
        // The range is over when the level number has passed its end and the game is in the finish
        // state: for 5-8, level 9 at finish.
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
    // A stop is reported the shell's way, as 128 plus its number: 2 gives 130.
    return recording.Save(StopRequested() ? 128 + StopRequested() : 0);
}

// Works on a copy of the options, because a touch solver switches the device flag on, and that
// must happen before the editor mode, the recording's header and the maze are set up from it.
int RunOneMaze(const Options& given) {
    const SolverInfo* solver = FindSolver(given.solver);
    Options o = given;
    // A finger's solver plays on the touch path, and its replay says so.
    if (solver && solver->touch) o.device = true;
    engine::Application::SetEditor(!o.device);
    storage::StoreLevel(o.level);
    GameSession session;
    Recording recording(o, session);
    session.Start();
    Maze* maze = PrepareOneMaze(session, o.level, o.sublevel, o.device);
    LevelMgr* lm = session.levelMgr();
    // The summary prints the score gained from here on, not the level's total.
    const std::int64_t before = lm->GetLevelScore();
    LeakWatch leaks;
    leaks.Reset(*maze);
    auto frame = [&] {
        recording.Frame(session, kFrame);
        leaks.Observe(*maze);
        return maze->IsActive();
    };
    // The turn is performed and recorded before its frame runs, so that frame already plays with
    // it.
    auto step = [&](float delta) {
        const ReplayAction turn{ReplayAction::Kind::mazeDelta, delta};
        Perform(session, turn);
        recording.Action(turn);
        return frame();
    };
    // The solver drives the game through these callbacks, which refer to locals of this function,
    // so it must not outlive them.
    MazeRun run{session,
                *maze,
                o,
                step,
                frame,
                [] { return StopRequested() != 0; },
                [&leaks] { return leaks.leaks(); }};
    std::unique_ptr<MazeSolver> player = MakeSolver(o.solver, run);
    if (!player) {
        std::fprintf(stderr, "mazegame: no solver called %s\n", o.solver.c_str());
        return 2;
    }
    const int spawned = maze->GetTotalBalls();
    const double start = session.clock().time();
    // The limit is in game seconds: 300 frames give 5, and no frame option gives 120.
    const double limit = o.frames >= 0 ? o.frames * kFrame : 120.0;
    while (maze->IsActive() && session.clock().time() - start < limit && !StopRequested())
        player->PlayFrame(kFrame);
    player.reset();
    std::printf(
        "maze level=%d sublevel=%d balls=%d out=%d seconds=%.1f score=%lld leaked=%d "
        "hash=%016llx\n",
        o.level, o.sublevel, spawned, maze->GetCompleteBalls(), session.clock().time() - start,
        static_cast<long long>(lm->GetLevelScore() - before), leaks.leaks(),
        static_cast<unsigned long long>(BallsHash(session)));
    return recording.Save(StopRequested() ? 128 + StopRequested() : 0);
}

// Follows the played run's order: prepare, start, then set up the single maze if the header names
// one. Frame times come from the player, not from kFrame.
int RunReplayHeadless(ReplayPlayer& player) {
    GameSession session;
    player.PrepareSession(session);
    session.Start();
    if (player.header().oneMaze)
        PrepareOneMaze(session, player.header().level, player.header().sublevel,
                       player.header().device);
    while (!StopRequested()) {
        const std::optional<float> dt = player.BeforeFrame(session);
        if (!dt) break;
        session.Frame(*dt);
        if (!player.AfterFrame(session)) break;
    }
    // Unless the replay has already diverged, the final state gets one more check before the
    // report and the exit status are made.
    if (!player.diverged()) player.AfterFrame(session);
    std::printf("%s\n", player.Report(session).c_str());
    // A stop outranks a divergence in the exit status.
    if (StopRequested()) return 128 + StopRequested();
    return player.diverged() ? 1 : 0;
}
