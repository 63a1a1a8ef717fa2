#pragma once
// On the main camera: shows the same width of the world on every portrait
// screen as at 9:16, so a maze fills the width on a tall phone as on a
// tablet; the height seen grows or shrinks with the screen's shape.
#include "engine/render/Camera.h"

class CameraFit : public engine::Component {
public:
    // Vertical field of view at the 9:16 reference shape.
    float referenceFieldOfView = 60;
    float referenceAspect = 9.0f / 16.0f;

    // Vertical field of view, in degrees, for a screen of this width over height.
    float FieldOfViewFor(float aspect) const;

    void Awake() override { Apply(); }
    void Update() override { Apply(); }

private:
    void Apply();
};
