/*
 * Computes a mesh's axis-aligned bounds from its positions; with no positions both corners become
 * the origin.
 */
#include "engine/scene/Mesh.h"

#include <algorithm>

namespace engine {

void Mesh::RecalculateBounds() {
    if (positions.empty()) {
        boundsMin = boundsMax = Vec3(0);
        return;
    }
    boundsMin = boundsMax = positions[0];
    for (const Vec3& p : positions) {
        boundsMin = glm::min(boundsMin, p);
        boundsMax = glm::max(boundsMax, p);
    }
}

}  // namespace engine
