/*
 * Ties the flat interface to the 3D level map in both directions. Each frame MapNodeLabel projects
 * its node to the screen and moves and scales the label to match, while MapDragInput turns pointer
 * movement into scroll calls. Both divide screen pixels by the canvas scale, so positions and
 * drags are in interface units whatever the screen's resolution.
 */
#include "assembly/MapNodeView.h"

#include <cmath>

#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/platform/Screen.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "progression/MapScroll.h"

namespace {

engine::Vec2 ScreenSize() {
    return {static_cast<float>(engine::Screen::width()),
            static_cast<float>(engine::Screen::height())};
}

// Walks up the parents to the nearest canvas and takes its scale; with no canvas above, 1 leaves
// pixels as they are.
float CanvasScale(const engine::SceneObject* o) {
    for (const engine::Transform* t = o->transform(); t; t = t->parent())
        if (auto* c = t->gameObject()->GetComponent<engine::Canvas>())
            return c->ScaleFactor(ScreenSize());
    return 1;
}

}  // namespace

void MapNodeLabel::OnEnable() {
    if (label) label->SetActive(true);
}

void MapNodeLabel::OnDisable() {
    if (label) label->SetActive(false);
}

void MapNodeLabel::LateUpdate() {
    if (!label || !camera) return;
    const engine::Vec3 centre = transform()->position();
    const engine::Vec3 p = camera->WorldToScreenPoint(centre, ScreenSize());
    // A second point one world unit to the right shows how many pixels a unit covers at the node's
    // depth. With 120 pixels, k = 1.5 and unitsPerWorldUnit = 80, the label's scale is 120 / 1.5 /
    // 80 = 1.
    const engine::Vec3 q = camera->WorldToScreenPoint(centre + engine::Vec3(1, 0, 0), ScreenSize());
    const float k = CanvasScale(label);
    label->transform()->SetLocalPosition({p.x / k, p.y / k, 0});
    const float scale = std::abs(q.x - p.x) / k / unitsPerWorldUnit;
    label->transform()->SetLocalScale({scale, scale, 1});
    // A plate at scale 1.5 has radius 0.99, which puts the parts 1.41 world units from the node's
    // centre.
    const float radius = 0.66f * (plate ? plate->localScale().x : 1);
    // A node exactly in the middle counts as being on the right.
    const float side = transform()->localPosition().x < 0 ? -1.0f : 1.0f;
    for (engine::Transform* t : beside)
        t->SetLocalPosition({side * (radius + 0.42f) * unitsPerWorldUnit, 0, 0});
}

void MapDragInput::Update() {
    if (!scroll) return;
    const engine::Pointer p = engine::Input::PrimaryPointer(!engine::Application::isEditor());
    const float y = p.position.y / CanvasScale(gameObject());
    if (p.pressed) {
        engine::PointerEventData e;
        e.position = p.position;
        bool onButton = false;
        for (const auto& hit : engine::GraphicRaycaster::RaycastAll(scene(), e))
            if (hit.gameObject && hit.gameObject->GetComponent<engine::Button>()) onButton = true;
        if (!onButton) {
            scroll->BeginDrag(y);
            _dragging = true;
        }
    } else if (p.held && _dragging) {
        scroll->Drag(y);
    }
    // Also ends the drag when the pointer is no longer held but no release was reported, so the
    // list cannot stay stuck in a drag.
    if (_dragging && (p.released || !p.held)) {
        scroll->EndDrag();
        _dragging = false;
    }
}
