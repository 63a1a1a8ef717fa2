#pragma once
// What one frame draws, grouped for instancing: every mesh renderer and
// particle system that shares a mesh and a material look (everything but
// the "_Color", which goes per instance) lands in one batch, so renderers
// with their own coloured material instances still draw in one call.
// Needs no GL context.
#include <memory>
#include <vector>

#include "engine/scene/Material.h"
#include "engine/scene/Math.h"
#include "engine/scene/Mesh.h"

namespace engine {

class Scene;

// The parts of a material that one draw call shares.
struct MaterialLook {
    std::string shader;
    const Texture* mainTex = nullptr;
    Vec2 mainTexScale{1};
    float gloss = 0;
    // "_Sheen": an unlit surface that still shows the second light's glow.
    float sheen = 0;
    bool hasSColor = false;
    Rgba sColor;
    bool transparent = false;
    bool cullBack = true;  // "_Cull" 0 draws both sides
    bool operator==(const MaterialLook&) const = default;
    static MaterialLook Of(const Material& m);
};

struct DrawBatch {
    std::shared_ptr<Mesh> mesh;
    std::shared_ptr<Material> material;  // one of the batch's materials, for its look
    int look = 0;
    bool castShadows = true;
    bool receiveShadows = true;
    // 20 floats per instance: column-major model matrix, then the colour.
    std::vector<float> instances;
    int count() const { return static_cast<int>(instances.size() / 20); }
};

class RenderQueue {
public:
    // Gathers the scene's visible renderers; cameraRight and cameraUp turn
    // the sparks towards the camera.
    void Collect(const Scene& scene, Vec3 cameraRight, Vec3 cameraUp);
    const std::vector<DrawBatch>& batches() const { return _batches; }
    const std::vector<MaterialLook>& looks() const { return _looks; }
    // World bounds of the shadow casters within distance of the camera
    // (empty when none: min > max).
    void CasterBounds(Vec3 cameraPosition, float distance, Vec3& min, Vec3& max) const;

private:
    int LookIndex(const Material& m);
    DrawBatch& BatchFor(const std::shared_ptr<Mesh>& mesh, const std::shared_ptr<Material>& mat,
                        bool cast, bool receive);

    std::vector<DrawBatch> _batches;
    std::vector<MaterialLook> _looks;
    struct Caster {
        Vec3 min, max;
    };
    std::vector<Caster> _casters;
};

}  // namespace engine
