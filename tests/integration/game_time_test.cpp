// One game time: the game's rules read a clock that advances by fixed
// steps, so a display that stalls now and then plays the same game as one
// that keeps 60 frames a second, given the same input at the same game time.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <random>
#include <vector>

#include "autoplay/Autopilot.h"
#include "common/Pool.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/PublisherService.h"
#include "game/GameMgr.h"
#include "game/LevelMgr.h"
#include "session/GameSession.h"

namespace {

struct Moment {
    std::uint64_t balls = 0;
    std::int64_t score = 0;
    int perfects = 0;
    bool operator==(const Moment&) const = default;
};

[[maybe_unused]] void PrintTo(const Moment& m, std::ostream* os) {
    *os << "balls " << std::hex << m.balls << std::dec << " score " << m.score << " perfects "
        << m.perfects;
}

std::uint64_t HashBalls(const GameMgr& game) {
    std::uint64_t h = 1469598103934665603ull;
    for (IPoolable* b : game.ballsPool->used) {
        const engine::Vec3 p = b->transform()->position();
        for (float v : {p.x, p.y, p.z}) {
            const auto* bytes = reinterpret_cast<const unsigned char*>(&v);
            for (size_t i = 0; i < sizeof v; ++i) h = (h ^ bytes[i]) * 1099511628211ull;
        }
    }
    return h;
}

// The player's hand, given per game time: the solver plays at every tick
// and the state is noted every second of game time.
class TickedPlayer : public engine::Component {
public:
    GameSession* session = nullptr;
    std::vector<Moment>* moments = nullptr;
    void FixedUpdate() override {
        _pilot->Step(scene().fixedDeltaTime);
        if (scene().clock().frameCount() % 100 != 0) return;
        const GameMgr& game = *session->gameMgr();
        moments->push_back({HashBalls(game), game.levelMgr->GetScore(), game.perfectCount()});
    }
    void Start() override { _pilot = std::make_unique<Autopilot>(*session); }

private:
    std::unique_ptr<Autopilot> _pilot;
};

// Level 1 from the map to its finish menu and on, frame times from `frameTime`.
template <class FrameTime>
std::vector<Moment> PlayLevelOne(FrameTime frameTime) {
    engine::Preferences::Open(":memory:");
    engine::PublisherService::ResetForTests();
    std::vector<Moment> moments;
    {
        GameSession session;
        session.Start();
        auto* player = session.scene().CreateObject("player")->AddComponent<TickedPlayer>();
        player->session = &session;
        player->moments = &moments;
        while (session.clock().time() < 30) session.Frame(frameTime());
    }
    engine::Preferences::Close();
    moments.resize(29);  // both runs reached 29 s of game time
    return moments;
}

}  // namespace

TEST(GameTime, FrameHitchesChangeNeitherTheBallsNorTheScoreNorThePerfects) {
    const auto steady = PlayLevelOne([] { return 1.0f / 60; });
    std::mt19937 random(27);
    std::uniform_real_distribution<float> hitch(1.0f / 60, 0.3f);
    const auto hitched =
        PlayLevelOne([&] { return random() % 4 == 0 ? hitch(random) : 1.0f / 60; });
    ASSERT_GT(steady.back().perfects, 0) << "the run should earn a perfect bonus";
    ASSERT_GT(steady.back().score, 0);
    for (size_t s = 0; s < steady.size(); ++s)
        ASSERT_EQ(steady[s], hitched[s]) << "at " << s + 1 << " s of game time";
}
