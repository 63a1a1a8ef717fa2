/*
 * Gives a wall piece its look: Init() takes the first child's renderer, or the piece's own if it
 * has no child, and sets the material chosen by style, then the colour.
 */
#include "maze/MazePart.h"

#include "engine/render/MeshRenderer.h"
#include "engine/scene/SceneObject.h"
#include "game/Cohort.h"
#include "game/Palette.h"

void MazePart::Init() {
    engine::Transform* t = transform();
    engine::SceneObject* target = t->childCount() > 0 ? t->GetChild(0)->gameObject() : gameObject();
    auto* renderer = target->GetComponent<engine::MeshRenderer>();
    if (!renderer) return;
    renderer->SetSharedMaterial(HasCohortFlag("New Style") ? newMaterial : oldMaterial);
    renderer->material()->SetColor(Palette::mazeColor);
}
