#pragma once
// Draws a mesh with the object's world transform. Renderers that share a
// mesh and a material are drawn together in one instanced call.
//
// sharedMaterial() is the material shared with other renderers; material()
// gives this renderer its own copy on first use (as any write through it
// should), so colouring one piece never colours its siblings.
#include <memory>

#include "engine/scene/Component.h"
#include "engine/scene/Material.h"
#include "engine/scene/Mesh.h"

namespace engine {

class MeshRenderer : public Component {
public:
    std::shared_ptr<Mesh> mesh;
    bool castShadows = true;
    bool receiveShadows = true;

    const std::shared_ptr<Material>& sharedMaterial() const { return _material; }
    void SetSharedMaterial(std::shared_ptr<Material> m) {
        _material = std::move(m);
        _ownsInstance = false;
    }
    // This renderer's own material instance (made from the shared one once).
    Material* material();
    bool hasOwnMaterial() const { return _ownsInstance; }

private:
    std::shared_ptr<Material> _material;
    bool _ownsInstance = false;
};

}  // namespace engine
