/*
 * Gives a cell the material of its cohort, tinted in the maze colour.
 */
#include "maze/FillElement.h"

#include "common/Cohort.h"
#include "common/Palette.h"
#include "engine/render/MeshRenderer.h"

void FillElement::Init() {
    if (!target) return;
    auto* renderer = target->GetComponent<engine::MeshRenderer>();
    if (!renderer) return;
    renderer->SetSharedMaterial(HasCohortFlag(cohort::NewStyle) ? newMaterial : oldMaterial);
    // Done after the swap, so the colour goes to the chosen material.
    renderer->material()->SetColor(Palette::mazeColor);
}
