#pragma once
// The game's own boss scene for the frame benchmarks: level 20 (a pooled
// boss level) with 500 balls and the whole interface, played by the
// autopilot for two seconds so that the balls are in the maze and turning.
#include <memory>
#include <string>

#include "autoplay/Autopilot.h"
#include "engine/platform/Preferences.h"
#include "engine/ui/Font.h"
#include "session/GameSession.h"

struct BossSession {
    static constexpr float kFrame = 1.0f / 60;

    GameSession session;
    Autopilot pilot{session};

    static std::unique_ptr<BossSession> Make(int warmupFrames = 120) {
        engine::Preferences::Open(":memory:");
        engine::Preferences::WriteInt("Level", 20);        // a boss level below the reduced mode
        engine::Preferences::WriteInt("BallsAdded", 360);  // 140 + 360 = 500 balls
        auto b = std::make_unique<BossSession>();
        b->session.Start();
        for (int i = 0; i < warmupFrames; ++i) b->Frame();  // map, start, first turns
        return b;
    }
    ~BossSession() { engine::Preferences::Close(); }

    // One frame of logic and physics, as the game loop runs it.
    void Frame() {
        pilot.Step(kFrame);
        session.Frame(kFrame);
    }
    engine::Scene& scene() { return session.scene(); }
};

inline engine::Font* EnsureDefaultFont() {
    if (!engine::Font::Default()) {
        std::string error;
        engine::Font::SetDefault(engine::Font::LoadDefault(error));
    }
    return engine::Font::Default();
}
