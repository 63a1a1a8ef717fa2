/*
 * Steps a real scene in small frames and reads a hazard's phase back through its collider, its
 * deadly flag and the alpha of its material. The first test walks one hazard through a whole
 * cycle; the second shows it to a ball, once while hidden and once while deadly. Phase time stands
 * still until Init, so a test must call that before it runs frames and expects a change.
 */
#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Scene.h"
#include "maze/Ball.h"
#include "maze/DeathPart.h"

using namespace engine;

namespace {

struct Hazard {
    Scene scene;
    DeathPart* part;
    BoxCollider* collider;
    MeshRenderer* renderer;
    Hazard() {
        SceneObject* o = scene.CreateObject("Hazard");
        collider = o->AddComponent<BoxCollider>();
        renderer = o->AddComponent<MeshRenderer>();
        renderer->SetSharedMaterial(std::make_shared<Material>());
        part = o->AddComponent<DeathPart>();
    }
    float Alpha() { return renderer->material()->color().a; }
    // Frames are capped at a third of a second: run in steps of 0.05 s.
    void Run(float seconds) {
        // Adding 0.5 rounds to the nearest count, so float error cannot drop a frame: 0.15 s has
        // to give 3 steps even if the quotient lands just under 3.
        for (int i = 0; i < static_cast<int>(seconds / 0.05f + 0.5f); ++i) scene.Frame(0.05f);
    }
};

}  // namespace

// 2.5 s hidden, 0.5 s fading in, 1.4 s deadly, 0.5 s fading out; a started
// hazard begins halfway through its hidden phase.
TEST(Hazard, CyclesThroughItsPhasesAndIsDeadlyOnlyInside) {
    Hazard h;
    h.part->PreInit();
    EXPECT_FALSE(h.collider->enabled());
    EXPECT_FLOAT_EQ(h.Alpha(), 0);
    h.Run(1.0f);
    EXPECT_FLOAT_EQ(h.part->timeInCycle(), 0) << "a hazard not started stays still";

    h.part->Init();
    EXPECT_FLOAT_EQ(h.part->timeInCycle(), 1.25f);
    struct Step {
        float dt;
        bool collider, deadly;
        float alpha;
    };
    const Step steps[] = {
        {1.5f, false, false, 0.5f},   // 2.75: fading in
        {0.3f, true, true, 1},        // 3.05: solid and deadly
        {1.3f, true, true, 1},        // 4.35: still deadly
        {0.15f, false, false, 0.8f},  // 4.5: fading out
        {0.5f, false, false, 0},      // 5.0 -> 0.1: hidden again
    };
    // Each row runs on from the state the row before it left. Alpha moves by 2 per second while
    // fading, so a tolerance of 0.01 allows about 0.005 s of drift in the summed frames.
    for (const Step& s : steps) {
        h.Run(s.dt);
        const float t = h.part->timeInCycle();
        EXPECT_EQ(h.collider->enabled(), s.collider) << t;
        EXPECT_EQ(h.part->IsDeadly(), s.deadly) << t;
        EXPECT_NEAR(h.Alpha(), s.alpha, 0.01) << t;
    }
}

TEST(Hazard, ADeadlyHazardKillsABallAndReviveBringsItBack) {
    Hazard h;
    SceneObject* o = h.scene.CreateObject("Ball");
    auto* ball = o->AddComponent<Ball>();
    h.part->Init();
    ball->CheckDeath(h.part);
    EXPECT_FALSE(ball->IsKilled()) << "hidden: harmless";
    h.Run(2.0f);  // 3.25
    ball->CheckDeath(h.part);
    EXPECT_TRUE(ball->IsKilled());
    EXPECT_FALSE(o->activeSelf());
    ball->Revive();
    EXPECT_FALSE(ball->IsKilled());
    EXPECT_TRUE(o->activeSelf());
}
