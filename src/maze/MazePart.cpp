/*
 * Gives a wall piece the look of the current style and maze colour, doing nothing when no renderer
 * is found.
 */
#include "maze/MazePart.h"

#include "common/Cohort.h"
#include "common/Palette.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/SceneObject.h"

void MazePart::Init() {
    engine::Transform* t = transform();
    // A piece with children is drawn by its first child, and its own renderer is then not tried.
    engine::SceneObject* target = t->childCount() > 0 ? t->GetChild(0)->gameObject() : gameObject();
    auto* renderer = target->GetComponent<engine::MeshRenderer>();
    if (!renderer) return;
    renderer->SetSharedMaterial(HasCohortFlag(cohort::NewStyle) ? newMaterial : oldMaterial);
    renderer->material()->SetColor(Palette::mazeColor);
}
