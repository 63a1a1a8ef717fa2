#pragma once
// Meshes and materials shared by the scene's templates, made once per build.
#include <memory>

#include "engine/scene/Material.h"
#include "engine/scene/Mesh.h"

struct SceneAssets {
    std::shared_ptr<engine::Mesh> box, sphere, ball, cylinder, quad, corner, triangle, hexagon;
    std::shared_ptr<engine::Mesh> tube, bowlOuter, bowlInner, disc, discZ, backTriangle,
        backHexagon;
    std::shared_ptr<engine::Material> wallOld, wallNew, fill, ball_, follow, backside, keeperColumn,
        platform, backdrop, skybox, ending, endingInner;
    std::shared_ptr<engine::Texture> backsideTexture;

    static SceneAssets Make();
};

// Outline of a filled triangle cell before scaling: apex up after the
// builder's 30 degree turn, its origin at mid-height (the grid's cell point).
inline constexpr float kTriangleMeshHeight = 1.4f;
// Corner radius of a filled hexagon cell before its (s, 1, s) scale.
inline constexpr float kHexagonMeshRadius = 1.1f;
