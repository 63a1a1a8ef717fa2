/*
 * Turns a scene into instanced batches for one frame. Collect empties the previous lists, then
 * sends each drawable mesh renderer and particle system through BatchFor, which gets a look number
 * from LookIndex and finds or adds the matching batch. Shadow-casting mesh renderers also leave a
 * world box for CasterBounds to merge, so Collect has to run first.
 */
#include "engine/render/RenderQueue.h"

#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Scene.h"

namespace engine {

MaterialLook MaterialLook::Of(const Material& m) {
    MaterialLook l;
    l.shader = m.shader;
    if (auto t = m.GetTexture("_MainTex")) l.mainTex = t.get();
    l.mainTexScale = m.GetTextureScale("_MainTex");
    l.gloss = m.GetFloat("_Glossiness", 0);
    l.sheen = m.GetFloat("_Sheen", 0);
    l.hasSColor = m.colors.count("_SColor") > 0;
    if (l.hasSColor) l.sColor = m.GetColor("_SColor");
    l.transparent = m.transparent;
    // A material without "_Cull" reads as 2, so back faces are culled unless the value is 0.
    l.cullBack = m.GetFloat("_Cull", 2) != 0;
    return l;
}

int RenderQueue::LookIndex(const Material& m) {
    const MaterialLook l = MaterialLook::Of(m);
    for (size_t i = 0; i < _looks.size(); ++i)
        if (_looks[i] == l) return static_cast<int>(i);
    _looks.push_back(l);
    return static_cast<int>(_looks.size() - 1);
}

// The colour plays no part in the match, since it travels per instance. Use the returned reference
// before the next call: emplace_back may move the batches.
DrawBatch& RenderQueue::BatchFor(const std::shared_ptr<Mesh>& mesh,
                                 const std::shared_ptr<Material>& mat, bool cast, bool receive) {
    const int look = LookIndex(*mat);
    for (DrawBatch& b : _batches)
        if (b.mesh == mesh && b.look == look && b.castShadows == cast &&
            b.receiveShadows == receive)
            return b;
    DrawBatch& b = _batches.emplace_back();
    b.mesh = mesh;
    b.material = mat;
    b.look = look;
    b.castShadows = cast;
    b.receiveShadows = receive;
    return b;
}

static void Corners(const Mesh& mesh, const Mat4& m, Vec3& lo, Vec3& hi) {
    lo = Vec3(1e30f);
    hi = Vec3(-1e30f);
    for (int i = 0; i < 8; ++i) {
        // The three low bits of i pick min or max on each axis: i = 5 (binary 101) takes max x,
        // min y and max z.
        const Vec3 c((i & 1) ? mesh.boundsMax.x : mesh.boundsMin.x,
                     (i & 2) ? mesh.boundsMax.y : mesh.boundsMin.y,
                     (i & 4) ? mesh.boundsMax.z : mesh.boundsMin.z);
        const Vec3 w = Vec3(m * glm::vec4(c, 1));
        lo = glm::min(lo, w);
        hi = glm::max(hi, w);
    }
}

void RenderQueue::Collect(const Scene& scene, Vec3 right, Vec3 up) {
    _batches.clear();
    _looks.clear();
    _casters.clear();
    scene.ForEach<MeshRenderer>([&](MeshRenderer& r) {
        if (!r.mesh || !r.sharedMaterial() || !r.isActiveAndEnabled()) return;
        DrawBatch& b = BatchFor(r.mesh, r.sharedMaterial(), r.castShadows, r.receiveShadows);
        const Mat4& m = r.transform()->localToWorldMatrix();
        const float* f = &m[0][0];
        b.instances.insert(b.instances.end(), f, f + 16);
        const Rgba c = r.sharedMaterial()->color();
        b.instances.insert(b.instances.end(), {c.r, c.g, c.b, c.a});
        if (r.castShadows) {
            Caster& k = _casters.emplace_back();
            Corners(*r.mesh, m, k.min, k.max);
        }
    });
    scene.ForEach<ParticleSystem>([&](ParticleSystem& p) {
        if (!p.isActiveAndEnabled() || p.particleCount() == 0) return;
        DrawBatch& b = BatchFor(p.drawMesh(), p.drawMaterial(), false, false);
        p.AppendInstances(right, up, b.instances);
    });
}

void RenderQueue::CasterBounds(Vec3 cam, float distance, Vec3& lo, Vec3& hi) const {
    lo = Vec3(1e30f);
    hi = Vec3(-1e30f);
    for (const Caster& c : _casters) {
        // Clamping the camera into the box gives the box's nearest point, or the camera itself
        // when it is inside (distance 0). A box counts whole or not at all: one that starts 3
        // units away and ends 5 away is merged entirely at a distance of 4.
        const Vec3 nearest = glm::clamp(cam, c.min, c.max);
        if (glm::length(nearest - cam) > distance) continue;
        lo = glm::min(lo, c.min);
        hi = glm::max(hi, c.max);
    }
}

}  // namespace engine
