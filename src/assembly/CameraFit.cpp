#include "assembly/CameraFit.h"

#include <cmath>

#include "engine/platform/Screen.h"
#include "engine/scene/SceneObject.h"

float CameraFit::FieldOfViewFor(float aspect) const {
    // tan(vertical / 2) x aspect is the half-width seen at unit distance.
    const float halfWidth = std::tan(glm::radians(referenceFieldOfView) / 2) * referenceAspect;
    return glm::degrees(2 * std::atan(halfWidth / std::max(aspect, 0.05f)));
}

void CameraFit::Apply() {
    auto* camera = gameObject()->GetComponent<engine::Camera>();
    const int h = engine::Screen::height();
    if (!camera || h <= 0) return;
    camera->fieldOfView = FieldOfViewFor(static_cast<float>(engine::Screen::width()) / h);
}
