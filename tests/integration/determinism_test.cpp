// A run of the game is a pure function of its inputs: the same maze played by
// the solver from the same seed puts every ball in the same place, bit for
// bit. Replays, the sweep's figures and the solver's tests all rest on it.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "autoplay/Solver.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/PublisherService.h"
#include "game/GameMgr.h"
#include "game/GameSystem.h"
#include "game/LevelMgr.h"
#include "maze/Ball.h"
#include "maze/Maze.h"
#include "session/GameSession.h"
#include "storage/PrefKeys.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// FNV-1a over the bits of every ball's place after `seconds` of solver play
// on one maze of a fresh game.
uint64_t PlayAndHash(int level, int subLevel, float seconds) {
    engine::Preferences::Open(":memory:");
    engine::PublisherService::ResetForTests();
    engine::Preferences::WriteInt(keys::Level, level);
    uint64_t h = 1469598103934665603ull;
    {
        GameSession session;
        session.Start();
        session.Frame(kFrame);
        GameMgr* game = session.gameMgr();
        session.gameSystem()->StartLevel();
        Maze* maze = game->mazes.at(0);
        for (Maze* m : game->mazes) m->gameObject()->SetActive(m == maze);
        game->ballsPool->Init();
        maze->InitForLevel(level, subLevel);
        maze->GenerateBalls();
        maze->SetTargetXRotation(0, true);
        game->Pause();
        Solver solver;
        solver.Reset(*maze);
        for (int f = 0; f < static_cast<int>(seconds / kFrame); ++f) {
            maze->HandleDelta(solver.NextDelta(*maze, kFrame));
            session.Frame(kFrame);
        }
        for (const Ball* b : maze->ballsList) {
            const engine::Vec3 p = b->transform()->position();
            for (float v : {p.x, p.y, p.z}) {
                const auto* bytes = reinterpret_cast<const unsigned char*>(&v);
                for (size_t i = 0; i < sizeof v; ++i) h = (h ^ bytes[i]) * 1099511628211ull;
            }
        }
    }
    engine::Preferences::Close();
    return h;
}

}  // namespace

// When a deliberate change moves the balls (physics settings, the solver, the
// scene), run this test with MAZE_PRINT_HASHES=1 and paste the printed value.
TEST(Determinism, TheSameMazePlayedTwiceEndsWithEveryBallInTheSamePlace) {
    constexpr uint64_t kPinned = 0xf98a5a1b83063aa3ull;
    const uint64_t first = PlayAndHash(11, 0, 30);
    const uint64_t second = PlayAndHash(11, 0, 30);
    if (std::getenv("MAZE_PRINT_HASHES"))
        std::printf("level 11:0 after 30 s: 0x%016llxull\n", (unsigned long long)first);
    EXPECT_EQ(first, second) << "two runs of one maze differ";
    EXPECT_EQ(first, kPinned) << "the balls of level 11:0 moved; if deliberate, refresh kPinned "
                                 "(see above)";
}
