/*
 * Checks the cloud field from its seeded placement to its drift and tint. MakeHandler builds a
 * handler that places its clouds when switched on, Layout copies the result into plain numbers,
 * and ReferenceLayout makes the same draws by hand for ExpectSameLayout to compare. SeededRandom
 * is shared by all of them, so the order of draws, and what runs between a seed and a read,
 * decides the outcome. The tint test also needs a running GameSystem, which FlowRig supplies.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/platform/Preferences.h"
#include "engine/platform/SeededRandom.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Scene.h"
#include "game/GameMgr.h"
#include "scenery/Cloud.h"
#include "scenery/CloudsHandler.h"
#include "support/FlowRig.h"
#include "support/Services.h"

using namespace engine;

namespace {

// Plain copies of one cloud's values, so a layout can still be compared after its scene is gone.
struct Placement {
    float speed;
    Vec3 position, euler, scale;
};

// The lambda holds both pointers by value, so they outlive this call and every cloud made from the
// template gets the same mesh and material.
Template CloudTemplate(std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material) {
    return {"Cloud", [mesh, material](Scene& s) {
                SceneObject* o = s.CreateObject("Cloud");
                auto* cloud = o->AddComponent<Cloud>();
                cloud->puffMesh = mesh;
                cloud->puffMaterial = material;
                return o;
            }};
}

// A handler wired as the scene wires it; it lays out its clouds on activation.
CloudsHandler* MakeHandler(Scene& scene, GameSystem* system = nullptr) {
    SceneObject* o = scene.CreateObject("Clouds");
    // Kept off while the fields are filled: on an active object the layout could start before
    // cloudBase is set.
    o->SetActive(false);
    auto* handler = o->AddComponent<CloudsHandler>();
    handler->cloudMaterial = std::make_shared<Material>();
    // The clouds get the handler's own material, so a colour the handler writes to it reaches them
    // all.
    handler->cloudBase = CloudTemplate(std::make_shared<Mesh>(), handler->cloudMaterial);
    // The tests that leave this null read the layout without running a frame.
    handler->gameSystem = system;
    o->SetActive(true);
    return handler;
}

std::vector<Placement> Layout(const CloudsHandler& handler) {
    std::vector<Placement> out;
    for (Cloud* c : handler.clouds()) {
        // Position and angles are world values. They match the drawn numbers only while the
        // handler itself stays unmoved at the origin.
        const Transform* t = c->transform();
        out.push_back({c->speed(), t->position(), t->eulerAngles(), t->localScale()});
    }
    return out;
}

// The draws in the order the layout makes them, one cloud after another.
std::vector<Placement> ReferenceLayout() {
    // The same seed the layout has to set for itself.
    SeededRandom::Seed(3);
    std::vector<Placement> out;
    for (int band = 0; band < 4; ++band)
        for (int i = 0; i < 3; ++i) {
            Placement p;
            // The order of these draws is part of what is checked: swapping two of them keeps
            // every range but changes the values that follow.
            p.speed = SeededRandom::RangeFloat(0.3f, 1);
            p.position.x = static_cast<float>(SeededRandom::RangeInt(-100, 100));
            // The upper bound is left out, so band 0 covers -200 to -171 and band 3 covers 55 to
            // 84. Bands are 85 apart and 30 high, which leaves gaps between them.
            p.position.y =
                static_cast<float>(SeededRandom::RangeInt(85 * band - 200, 85 * band - 170));
            // Thirteen depths in steps of 5, from 110 to 170.
            p.position.z = static_cast<float>(5 * SeededRandom::RangeInt(0, 13) + 110);
            p.euler.x = static_cast<float>(SeededRandom::RangeInt(-10, 10));
            p.euler.y = static_cast<float>(SeededRandom::RangeInt(0, 360));
            p.euler.z = static_cast<float>(SeededRandom::RangeInt(-10, 10));
            // With the factor 1.3 the width and depth run from 1.3 to 2.86, and the height below
            // from 1.3 to 1.95.
            p.scale.x = SeededRandom::RangeFloat(1, 2.2f) * 1.3f;
            p.scale.y = SeededRandom::RangeFloat(1, 1.5f) * 1.3f;
            p.scale.z = SeededRandom::RangeFloat(1, 2.2f) * 1.3f;
            out.push_back(p);
        }
    return out;
}

void ExpectSameLayout(const std::vector<Placement>& a, const std::vector<Placement>& b) {
    // Stops here on a size mismatch, before the loop could index past the end of b.
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        // Exact equality is right for speed, position and scale: the same draws go through the
        // same arithmetic.
        EXPECT_EQ(a[i].speed, b[i].speed) << i;
        EXPECT_EQ(a[i].position, b[i].position) << i;
        EXPECT_EQ(a[i].scale, b[i].scale) << i;
        // Angles read back from a transform can differ from the ones set and still mean the same
        // rotation, so quaternions are compared. q and -q are one rotation, hence the absolute
        // value.
        const Quat qa = QuatFromEuler(a[i].euler), qb = QuatFromEuler(b[i].euler);
        EXPECT_NEAR(std::abs(glm::dot(qa, qb)), 1.0f, 1e-5f) << i;
    }
}

}  // namespace

TEST(Clouds, TheLayoutIsTheSameOnEveryLaunchAndDrawsInItsFixedOrder) {
    std::vector<Placement> first, second;
    std::uint32_t nextAfterFirst = 0;
    {
        SeededRandom::Seed(12345);
        Scene launch;
        first = Layout(*MakeHandler(launch));
        // Taken straight after the layout, before anything else draws, to mark where the layout
        // left the generator.
        nextAfterFirst = SeededRandom::NextUInt();
    }
    {
        SeededRandom::Seed(999);
        // Another seed and 17 extra draws put the generator in a different state, so the layouts
        // agree only if the handler seeds it itself.
        for (int i = 0; i < 17; ++i) SeededRandom::NextUInt();
        Scene launch;
        second = Layout(*MakeHandler(launch));
    }
    ExpectSameLayout(first, second);
    const auto reference = ReferenceLayout();
    // ReferenceLayout has just stopped after its own draws. An equal next number means the handler
    // made as many draws as the reference, with none left over.
    EXPECT_EQ(SeededRandom::NextUInt(), nextAfterFirst) << "later draws continue from seed 3";
    ExpectSameLayout(first, reference);
}

TEST(Clouds, TwelveCloudsInFourBandsBehindTheMazes) {
    Scene scene;
    CloudsHandler* handler = MakeHandler(scene);
    const auto layout = Layout(*handler);
    ASSERT_EQ(layout.size(), 12u);
    for (size_t i = 0; i < layout.size(); ++i) {
        // Clouds come band by band, three to each: 0 to 2 are band 0 and 9 to 11 are band 3.
        const int band = static_cast<int>(i) / 3;
        const Placement& p = layout[i];
        EXPECT_GE(p.speed, 0.3f);
        EXPECT_LE(p.speed, 1.0f);
        EXPECT_GE(p.position.x, -100);
        EXPECT_LT(p.position.x, 100);
        EXPECT_GE(p.position.y, 85 * band - 200) << i;
        EXPECT_LE(p.position.y, 85 * band - 171) << i;
        EXPECT_EQ(static_cast<int>(p.position.z) % 5, 0);
        EXPECT_GE(p.position.z, 110);
        EXPECT_LE(p.position.z, 170);
        // The small margin allows for rounding in the product with 1.3.
        EXPECT_GE(p.scale.y, 1.3f - 1e-5f);
        EXPECT_LE(p.scale.y, 1.95f + 1e-5f);
        EXPECT_EQ(handler->clouds()[i]->transform()->parent(), handler->transform());
    }
}

TEST(Clouds, EachCloudIsAHeapOfOverlappingPuffsInTheSharedMaterial) {
    Scene scene;
    CloudsHandler* handler = MakeHandler(scene);
    for (Cloud* cloud : handler->clouds()) {
        const auto puffs = cloud->gameObject()->GetComponentsInChildren<MeshRenderer>();
        ASSERT_EQ(puffs.size(), static_cast<size_t>(Cloud::kPuffCount));
        for (MeshRenderer* puff : puffs) {
            EXPECT_EQ(puff->sharedMaterial(), handler->cloudMaterial)
                << "one tint colours every cloud";
            EXPECT_EQ(puff->mesh, cloud->puffMesh);
            EXPECT_FALSE(puff->castShadows);
        }
        // Every puff touches another: one heap, not scattered balls.
        for (MeshRenderer* a : puffs) {
            bool touches = false;
            for (MeshRenderer* b : puffs) {
                // A puff is at distance 0 from itself and would count as touching.
                if (a == b) continue;
                const Transform *ta = a->transform(), *tb = b->transform();
                // Takes a puff as a ball of diameter 1 scaled by x, so two overlap when their
                // centres are closer than the sum of their radii: scales 2 and 3 reach 2.5.
                const float reach = 0.5f * (ta->localScale().x + tb->localScale().x);
                touches |= glm::length(ta->localPosition() - tb->localPosition()) < reach;
            }
            EXPECT_TRUE(touches);
        }
    }
}

TEST(Clouds, ACloudDriftsAndWrapsAroundAtTheLimit) {
    Scene scene;
    SceneObject* o = scene.CreateObject("Cloud");
    auto* cloud = o->AddComponent<Cloud>();
    cloud->Init(0.5f);
    o->transform()->SetLocalPosition({199.9f, 7, 3});
    // Two frames at speed 0.5 add 2 * 0.05 * 0.5 = 0.05, still short of 200.
    for (int i = 0; i < 2; ++i) scene.Frame(0.05f);
    EXPECT_NEAR(o->transform()->localPosition().x, 199.95f, 1e-3f);
    for (int i = 0; i < 3; ++i) scene.Frame(0.05f);
    // Three more frames add 0.075. That would be 200.025, and the cloud shows up 400 lower at
    // -199.975.
    EXPECT_NEAR(o->transform()->localPosition().x, -199.975f, 1e-3f);
    EXPECT_EQ(o->transform()->localPosition().y, 7);
    EXPECT_EQ(o->transform()->localPosition().z, 3);
}

TEST(Clouds, TheTintFollowsTheMapOnTheMapAndTheLevelOtherwise) {
    // The rig uses the real GameSystem and LevelMgr, so an empty store and fresh services are in
    // place before it is built.
    Preferences::Open(":memory:");
    testing_support::ResetServices();
    Scene scene;
    testing_support::FlowRig flow(scene);
    CloudsHandler* handler = MakeHandler(scene, flow.system);
    Rgba mapColor{0.2f, 0.4f, 0.6f, 1};
    // The handler keeps a pointer, so the new value assigned to mapColor further down reaches it
    // without another call.
    handler->mapMazeColor = &mapColor;
    GameMgr::mazeColor = {1, 0.5f, 0, 0.8f};
    auto tint = [&] { return handler->cloudMaterial->GetColor("_SColor"); };
    auto expectTint = [&](Rgba c, const char* what) {
        const Rgba t = tint();
        // Alpha is scaled along with the colour: the level's 0.8 becomes 0.56.
        EXPECT_FLOAT_EQ(t.r, c.r * 0.7f) << what;
        EXPECT_FLOAT_EQ(t.g, c.g * 0.7f) << what;
        EXPECT_FLOAT_EQ(t.b, c.b * 0.7f) << what;
        EXPECT_FLOAT_EQ(t.a, c.a * 0.7f) << what;
    };

    scene.Frame(0.02f);
    ASSERT_EQ(flow.system->GetGameState(), GameState::map);
    expectTint(mapColor, "map open");
    mapColor = {0.3f, 0.3f, 0.9f, 1};  // the map's colour glides between zones
    scene.Frame(0.02f);
    expectTint(mapColor, "map colour moved");
    flow.system->StartLevel();
    scene.Frame(0.02f);
    expectTint(GameMgr::mazeColor, "back in the level");
    // mazeColor is static, so the test's orange would stay for whatever runs next.
    GameMgr::mazeColor = {1, 1, 1, 1};
    Preferences::Close();
}
