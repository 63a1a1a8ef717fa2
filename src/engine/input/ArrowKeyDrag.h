#pragma once
// Arrow keys turn the maze like a drag: while Left or Right is held (and no
// real pointer is), a virtual finger circles the screen centre and is fed to
// Input as the mouse (desktop path) or as a touch (device path).
#include "engine/scene/Math.h"

namespace engine {

class ArrowKeyDrag {
public:
    // Radius of the virtual finger's circle, as a share of the screen height.
    float radiusShare = 0.25f;
    // Turning speed of the virtual finger, radians per second.
    float speed = 3.0f;

    // Call once per frame after the platform events, before the game reads Input.
    void Apply(float dt, bool device, Vec2 screenSize);
    bool active() const { return _active; }

private:
    bool _active = false;
    float _angle = 0;  // from straight up towards +x, as the touch input measures
};

}  // namespace engine
