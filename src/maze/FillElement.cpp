/*
 * Gives the cell the material for its cohort, then tints it; the tint must follow, since it
 * colours the assigned material.
 */
#include "maze/FillElement.h"

#include "engine/render/MeshRenderer.h"
#include "game/Cohort.h"
#include "game/Palette.h"

void FillElement::Init() {
    if (!target) return;
    auto* renderer = target->GetComponent<engine::MeshRenderer>();
    if (!renderer) return;
    renderer->SetSharedMaterial(HasCohortFlag("New Style") ? newMaterial : oldMaterial);
    renderer->material()->SetColor(Palette::mazeColor);
}
