/*
 * Gives the renderer a material copy of its own on first access, so edits do not reach other users
 * of the shared one; textures remain shared.
 */
#include "engine/render/MeshRenderer.h"

namespace engine {

Material* MeshRenderer::material() {
    if (!_ownsInstance) {
        _material =
            _material ? std::make_shared<Material>(*_material) : std::make_shared<Material>();
        _ownsInstance = true;
    }
    return _material.get();
}

}  // namespace engine
