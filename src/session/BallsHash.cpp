#include "session/BallsHash.h"

#include <cstring>

#include "common/Pool.h"
#include "game/GameMgr.h"
#include "game/GameSystem.h"
#include "game/LevelMgr.h"
#include "session/GameSession.h"

namespace {

struct Fnv {
    std::uint64_t h = 1469598103934665603ull;
    template <class T>
    void Add(const T& v) {
        unsigned char bytes[sizeof v];
        std::memcpy(bytes, &v, sizeof v);
        for (unsigned char b : bytes) h = (h ^ b) * 1099511628211ull;
    }
};

}  // namespace

std::uint64_t BallsHash(const GameSession& session) {
    Fnv f;
    const GameMgr* game = session.gameMgr();
    if (!game) return f.h;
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
    return f.h;
}
