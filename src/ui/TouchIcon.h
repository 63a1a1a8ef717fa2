#pragma once
// First tutorial hint: a touch icon that moves out and back along a
// parabola over a 2-second cycle, from (200, -700) to (500, -500), in local
// interface units relative to the image's parent.
#include "engine/scene/Component.h"

class TouchIcon : public engine::Component {
public:
    static constexpr float kCycle = 2;

    // Time within the cycle.
    float t = 0;

    // Restarts the cycle and places the icon.
    void Start() override;
    // Advances the cycle by the frame time and places the icon.
    void Update() override;

private:
    void Place();
};
