// Instancing groups renderers by mesh and material look, never by the
// colour a renderer's own material instance carries.
#include <gtest/gtest.h>

#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderQueue.h"
#include "engine/scene/Scene.h"

using namespace engine;

namespace {

MeshRenderer* Add(Scene& s, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> mat) {
    auto* r = s.CreateObject("r")->AddComponent<MeshRenderer>();
    r->mesh = std::move(mesh);
    r->SetSharedMaterial(std::move(mat));
    return r;
}

TEST(RenderQueue, BatchesByMeshAndLookWithColoursPerInstance) {
    Scene s;
    auto ball = meshes::Sphere(), box = meshes::Box();
    auto shiny = std::make_shared<Material>(), wall = std::make_shared<Material>();
    shiny->SetFloat("_Glossiness", 0.7f);
    // Setting the colour through material() after the shared material is assigned leaves shiny
    // itself untouched. Ball i gets red 0.1 * i, so each instance can be recognised by its colour
    // later.
    for (int i = 0; i < 10; ++i) Add(s, ball, shiny)->material()->SetColor({0.1f * i, 0, 0, 1});
    Add(s, box, wall);
    Add(s, box, wall);
    // A copy of wall, so the texture scale set next is the only difference that can split it from
    // the other boxes.
    auto textured = std::make_shared<Material>(*wall);
    textured->SetTextureScale("_MainTex", {4, 4});
    Add(s, box, textured);
    Add(s, box, wall)->gameObject()->SetActive(false);
    // Same mesh and material as the wall pair, yet it needs a batch of its own, because
    // castShadows is held per batch.
    Add(s, box, wall)->castShadows = false;

    RenderQueue q;
    q.Collect(s, {1, 0, 0}, {0, 1, 0});
    // Ten balls, two plain boxes, one textured box and one box that casts no shadow. The checks by
    // index below also rely on batches keeping the order in which the objects were added.
    ASSERT_EQ(q.batches().size(), 4u);
    EXPECT_EQ(q.batches()[0].count(), 10);
    EXPECT_EQ(q.batches()[1].count(), 2) << "the inactive renderer is left out";
    EXPECT_EQ(q.batches()[2].count(), 1) << "a texture scale is part of the look";
    EXPECT_FALSE(q.batches()[3].castShadows);
    // Colour sits after the 16 floats of the matrix.
    EXPECT_FLOAT_EQ(q.batches()[0].instances[20 * 7 + 16], 0.7f);
}

TEST(RenderQueue, CasterBoundsKeepOnlyCastersWithinTheShadowDistance) {
    Scene s;
    auto box = meshes::Box();
    auto mat = std::make_shared<Material>();
    Add(s, box, mat)->transform()->SetPosition({0, 0, 10});
    Add(s, box, mat)->transform()->SetPosition({0, 0, 500});
    RenderQueue q;
    q.Collect(s, {1, 0, 0}, {0, 1, 0});
    Vec3 lo, hi;
    q.CasterBounds(Vec3(0), 100, lo, hi);
    // The near box is centred at 10 and reaches half a unit further; the one at 500 would have
    // pushed this far past 10.5.
    EXPECT_FLOAT_EQ(hi.z, 10.5f);
    q.CasterBounds(Vec3(0), 5, lo, hi);
    // The near box starts at 9.5, beyond the limit of 5. With no caster left the bounds come back
    // inverted, so callers can tell empty from a real box by lo exceeding hi.
    EXPECT_GT(lo.x, hi.x) << "nothing within 5 units";
}

TEST(RenderQueue, ParticlesBurstOnTheFirstFrameAfterActivationAndDrawAsOneBatch) {
    Scene s;
    auto* p = s.CreateObject("fx")->AddComponent<ParticleSystem>();
    p->burstCount = 25;  // set after activation, still used
    p->lifetime = {1, 1};
    RenderQueue q;
    s.Frame(0.02f);
    EXPECT_EQ(p->particleCount(), 25);
    q.Collect(s, {1, 0, 0}, {0, 1, 0});
    ASSERT_EQ(q.batches().size(), 1u);
    EXPECT_EQ(q.batches()[0].count(), 25);
    // 60 steps of 0.02 make 1.2 seconds, past the lifetime of 1.
    for (int i = 0; i < 60; ++i) s.Frame(0.02f);
    EXPECT_EQ(p->particleCount(), 0) << "all lived their second";
    p->gameObject()->SetActive(false);
    p->gameObject()->SetActive(true);
    s.Frame(0.02f);
    EXPECT_EQ(p->particleCount(), 25) << "activating again restarts the effect";
}

}  // namespace
