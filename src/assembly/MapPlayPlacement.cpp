/*
 * Projects a point just under the current level's node to the screen each frame and puts the
 * button there, working in LateUpdate so that movement made in Update is already in place.
 */
#include "assembly/MapPlayPlacement.h"

#include "engine/platform/Screen.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "progression/MapComponent.h"
#include "progression/MapFeature.h"

void MapPlayPlacement::LateUpdate() {
    if (!map || !camera || !map->isActive()) return;
    // `parts` starts at level from(), so with from() = 20 and cur() = 23 the node is parts[3]; a
    // level outside the list leaves the button where it was.
    const int index = map->cur() - map->from();
    if (index < 0 || index >= static_cast<int>(map->parts.size())) return;
    const engine::Vec2 screen(static_cast<float>(engine::Screen::width()),
                              static_cast<float>(engine::Screen::height()));
    const MapComponent* node = map->parts[index];
    const float plate =
        0.66f *
        (node->unlockedBackground ? node->unlockedBackground->transform()->localScale().x : 1.0f);
    const engine::Vec3 at = node->transform()->position() - engine::Vec3(0, plate + gap, 0);
    const engine::Vec3 p = camera->WorldToScreenPoint(at, screen);
    float scale = 1;
    // The loop does not stop at the first canvas, so with nested ones the outermost sets the
    // scale.
    for (const engine::Transform* t = transform(); t; t = t->parent())
        if (auto* c = t->gameObject()->GetComponent<engine::Canvas>())
            scale = c->ScaleFactor(screen);
    // The canvas starts at the safe area's corner, not the screen's.
    const engine::Vec2 corner = engine::Canvas::SafeArea(screen).min;
    // For example, p.y = 700 with the corner at 100 and scale 1.5 gives (700 - 100) / 1.5 = 400.
    transform()->SetLocalPosition({(p.x - corner.x) / scale, (p.y - corner.y) / scale, 0});
}
