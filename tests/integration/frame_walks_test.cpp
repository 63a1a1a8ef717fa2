// The walks a drawn frame makes over the game's own boss scene (level 20,
// 500 balls, the whole interface) see exactly what a search over every
// component would: the main camera, the renderers and particles the queue
// draws, the active canvases; through the map, the level's start and play,
// its finish and the next level.
#include <gtest/gtest.h>

#include "autoplay/Autopilot.h"
#include "engine/platform/Preferences.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderQueue.h"
#include "engine/ui/Canvas.h"
#include "game/GameSystem.h"
#include "session/GameSession.h"

namespace {

struct Expected {
    engine::Camera* camera = nullptr;
    int instances = 0;
    std::vector<engine::Canvas*> canvases;
};

// By brute force over every component, as the walks were once made.
Expected Search(engine::Scene& scene) {
    Expected e;
    if (engine::SceneObject* o = scene.FindWithTag("MainCamera"))
        e.camera = o->GetComponent<engine::Camera>();
    for (engine::Component* c : scene.components()) {
        if (auto* r = dynamic_cast<engine::MeshRenderer*>(c))
            e.instances += r->mesh && r->sharedMaterial() && r->isActiveAndEnabled();
        if (auto* p = dynamic_cast<engine::ParticleSystem*>(c))
            if (p->isActiveAndEnabled()) e.instances += p->particleCount();
        if (auto* k = dynamic_cast<engine::Canvas*>(c); k && k->isActiveAndEnabled())
            e.canvases.push_back(k);
    }
    std::stable_sort(e.canvases.begin(), e.canvases.end(), [](const auto* a, const auto* b) {
        return a->sortingOrder < b->sortingOrder;
    });
    return e;
}

}  // namespace

TEST(FrameWalks, SeeWhatASearchOfEveryComponentSeesOnTheBossLevel) {
    engine::Preferences::Open(":memory:");
    engine::Preferences::WriteInt("Level", 20);
    engine::Preferences::WriteInt("BallsAdded", 360);
    {
        GameSession session;
        session.Start();
        Autopilot pilot(session);
        engine::RenderQueue queue;
        auto check = [&] {
            engine::Scene& scene = session.scene();
            const Expected e = Search(scene);
            ASSERT_NE(e.camera, nullptr);
            EXPECT_EQ(engine::Camera::Main(scene), e.camera);
            queue.Collect(scene, {1, 0, 0}, {0, 1, 0});
            int instances = 0;
            for (const engine::DrawBatch& b : queue.batches()) instances += b.count();
            EXPECT_EQ(instances, e.instances);
            EXPECT_EQ(engine::Canvas::Active(scene), e.canvases);
        };
        session.Frame(1.0f / 60);
        {
            SCOPED_TRACE("map");  // the walks start here, before the level
            check();
        }
        for (int frame = 1; frame <= 1500; ++frame) {
            if (frame == 700) session.gameSystem()->FinishGame(true);  // on to the next level
            pilot.Step(1.0f / 60);
            session.Frame(1.0f / 60);
            if (frame % 100 != 0) continue;
            SCOPED_TRACE(frame);
            check();
        }
        EXPECT_GT(queue.batches().size(), 3u);
    }
    engine::Preferences::Close();
}
