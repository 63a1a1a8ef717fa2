#pragma once
// Sweeps its object (a light) slowly left and right: over each 12 s cycle the
// yaw rests at -30 degrees, rises evenly to 30, rests, and falls back, with
// the light pitched down 50 degrees throughout.
#include "engine/scene/Component.h"

class BackgroundLight : public engine::Component {
public:
    static constexpr float intervalLength = 12;  // seconds of one cycle
    static constexpr float kPitch = 50;
    static constexpr float kYawLimit = 30;

    // Yaw in degrees at a point tl of the cycle (0 to intervalLength).
    static float YawAt(float tl);

    // Applies the rotation for the current point of the cycle.
    void UpdateTransform();
    void Start() override { UpdateTransform(); }
    void Update() override;

    float tl() const { return _tl; }

private:
    float _tl = 0;
};
