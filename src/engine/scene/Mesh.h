#pragma once
// Triangle meshes generated in code. The renderer uploads a mesh once and
// keys its GPU buffers by the Mesh's address.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Math.h"

namespace engine {

struct Mesh {
    std::string name;
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;
    std::vector<Vec2> uvs;
    std::vector<std::uint32_t> indices;
    Vec3 boundsMin{0};
    Vec3 boundsMax{0};
    // Bump after changing the arrays so the renderer uploads them again.
    unsigned version = 0;
    // A coarser stand-in drawn into the shadow map instead, if set.
    std::shared_ptr<Mesh> shadowProxy;
    void RecalculateBounds();
};

}  // namespace engine
