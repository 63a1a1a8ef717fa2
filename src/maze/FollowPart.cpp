/*
 * One alpha drives both the fade and the slide of a guide piece. Enable makes the collider solid
 * at once and only raises the target; Update then brings the visible part after it, and ReInit
 * undoes both for a new round.
 */
#include "maze/FollowPart.h"

#include <algorithm>

#include "common/Palette.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Scene.h"
#include "maze/PhysicsLinks.h"

void FollowPart::SetColor(const engine::Rgba& color, float a) {
    if (rendererContainerPart) {
        // The full offset at a = 0, shrinking with a: at 0.9 a childOffset of -4 leaves -0.4.
        const engine::Vec3 offset = childOffset * (1 - a);
        rendererContainerPart->transform()->SetLocalPosition(_isRotated ? -offset : offset);
    }
    if (!rendererPart) return;
    auto* renderer = rendererPart->GetComponent<engine::MeshRenderer>();
    if (!renderer) return;
    const float w = 1 - a;
    renderer->material()->SetColor(
        {color.r * a + w, color.g * a + w, color.b * a + w, color.a * a + w});
}

void FollowPart::ReInit() {
    SetColor(Palette::mazeColor, 0);
    collisions = 0;
    appears = 0;
    ++_round;
    if (colliderPart) physics_links::SetTriggers(colliderPart, true);
    _alpha = 0;
    _targetAlpha = 0;
}

void FollowPart::Init() {
    ReInit();
    _isRotated = false;
}

void FollowPart::Rotate() {
    _isRotated = true;
    // Applied again at the current alpha so that the offset flips at once.
    SetColor(Palette::mazeColor, _alpha);
}

void FollowPart::Enable() {
    _targetAlpha = 0.9f;
    if (colliderPart) physics_links::SetTriggers(colliderPart, false);
}

void FollowPart::Update() {
    if (_alpha >= _targetAlpha) return;
    // Three units per second, capped at the target: 0 to 0.9 takes 0.3 s.
    _alpha = std::min(_targetAlpha, _alpha + 3 * scene().clock().deltaTime());
    SetColor(Palette::mazeColor, _alpha);
}
