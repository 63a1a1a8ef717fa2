#include "engine/render/Camera.h"

#include "engine/scene/Scene.h"

namespace engine {

Camera* Camera::Main(const Scene& scene) {
    SceneObject* o = scene.FindWithTag("MainCamera");
    return o ? o->GetComponent<Camera>() : nullptr;
}

}  // namespace engine
