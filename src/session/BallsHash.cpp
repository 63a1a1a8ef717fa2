/*
 * Feeds the balls' positions and then the score, level, sub-level and game state into one running
 * 64-bit hash, always in that order.
 */
#include "session/BallsHash.h"

#include "common/Fnv1a64.h"
#include "common/Pool.h"
#include "game/GameMgr.h"
#include "game/GameSystem.h"
#include "game/LevelMgr.h"
#include "session/GameSession.h"

std::uint64_t BallsHash(const GameSession& session) {
    Fnv1a64 f;
    const GameMgr* game = session.gameMgr();
    // Without a game manager the result is the hash of no data at all.
    if (!game) return f.value();
    // The order of the used list counts: the same balls listed differently give another hash.
    if (game->ballsPool)
        for (const IPoolable* b : game->ballsPool->used) {
            const engine::Vec3 p = b->transform()->position();
            f.Add(p.x);
            f.Add(p.y);
            f.Add(p.z);
        }
    f.Add(game->levelMgr->GetScore());
    f.Add(game->levelMgr->GetLevel());
    f.Add(game->curMaze());
    f.Add(static_cast<int>(session.gameSystem()->GetGameState()));
    return f.value();
}
