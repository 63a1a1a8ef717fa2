/*
 * Picks a scene's main camera by tag and projects world points to pixels, building the matrices
 * from the object's transform on each call.
 */
#include "engine/render/Camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/scene/Scene.h"

namespace engine {

// Walks the scene's live cameras only (one or two), never all objects.
Camera* Camera::Main(const Scene& scene) {
    Camera* found = nullptr;
    scene.ForEach<Camera>([&](Camera& c) {
        // With several tagged cameras, the first one visited wins.
        if (!found && c.gameObject()->tag == "MainCamera") found = &c;
    });
    return found;
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world, Vec2 screenSize) const {
    const Transform* t = gameObject()->transform();
    const Vec3 eye = t->position();
    const Mat4 view = glm::lookAtLH(eye, eye + t->forward(), t->up());
    const Mat4 proj = glm::perspectiveLH_NO(glm::radians(fieldOfView), screenSize.x / screenSize.y,
                                            nearClip, farClip);
    const glm::vec4 clip = proj * view * glm::vec4(world, 1);
    // A point level with the eye has no projection; dividing would give infinities.
    if (clip.w == 0) return {0, 0, 0};
    const Vec3 ndc = Vec3(clip) / clip.w;
    // For this projection clip.w is the view depth. An ndc.x of 0.5 on a 540-pixel width lands at
    // 405.
    return {(ndc.x * 0.5f + 0.5f) * screenSize.x, (ndc.y * 0.5f + 0.5f) * screenSize.y, clip.w};
}

}  // namespace engine
