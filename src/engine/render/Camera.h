#pragma once
// A perspective camera looking along its object's +z. The scene's main camera
// is the active one on an object tagged "MainCamera".
#include "engine/scene/Component.h"
#include "engine/scene/Math.h"

namespace engine {

class Camera : public Component {
public:
    float fieldOfView = 60;  // vertical, degrees
    float nearClip = 0.3f;
    float farClip = 1000;
    Rgba backgroundColor{0.2f, 0.3f, 0.45f, 1};
    // Draw the scene's sky material behind everything instead of the colour.
    bool clearToSky = true;
    int depth = 0;

    static Camera* Main(const Scene& scene);
    // Where a world point lands on a screen of that size, in pixels from the
    // bottom-left; z is the distance in front of the camera (negative: behind).
    Vec3 WorldToScreenPoint(const Vec3& world, Vec2 screenSize) const;
};

}  // namespace engine
