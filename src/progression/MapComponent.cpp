/*
 * Gives a pooled map node the look of one level. Init first clears whatever an earlier use left
 * behind, then chooses between the passed look and the numbered, locked one. Scale is not part of
 * Init: SetBossLevel sets it separately, and Pulse later turns a locked node into the current one.
 */
#include "progression/MapComponent.h"

#include <cmath>
#include <string>

#include "common/Cohort.h"
#include "common/Palette.h"
#include "engine/render/MeshRenderer.h"

namespace {

void SetActive(engine::SceneObject* o, bool active) {
    if (o) o->SetActive(active);
}

void SetRendererColor(engine::SceneObject* o, const engine::Rgba& c) {
    if (!o) return;
    if (auto* r = o->GetComponent<engine::MeshRenderer>()) r->material()->SetColor(c);
}

// Counts down within each hundred: level 1 shows 100, level 100 shows 1 and level 101 shows 100
// again.
int DisplayNumber(int level) { return 100 - (level - 1) % 100; }

float Linear(float c) { return c <= 0.03928f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); }

// The number keeps its zone colour; a black or white shadow, whichever
// stands further from it, keeps it readable over any sky and plate.
engine::Rgba ShadowFor(const engine::Rgba& c) {
    // Relative luminance from linearised channels. The two contrast ratios meet near l = 0.18, so
    // brighter colours get the black shadow and darker ones the white.
    const float l = 0.2126f * Linear(c.r) + 0.7152f * Linear(c.g) + 0.0722f * Linear(c.b);
    const float onBlack = (l + 0.05f) / 0.05f, onWhite = 1.05f / (l + 0.05f);
    return onBlack >= onWhite ? engine::Rgba{0, 0, 0, 1} : engine::Rgba{1, 1, 1, 1};
}

}  // namespace

void MapComponent::Init(bool isLeft, bool isPassed, bool isNextPassed, int level) {
    ApplyZoneColor(level);
    for (engine::SceneObject* o : {completeIcon, highlight, unlockedBackground, lockedBackground})
        SetActive(o, false);
    if (text) text->gameObject()->SetActive(false);
    SetGaugeProgress(0);
    SetBackColor(false);
    if (gauge) {
        gauge->transform()->SetLocalPosition({0, 0, 34});
        const float tilt = isLeft ? kGaugeTiltFromLeft : kGaugeTiltFromRight;
        gauge->transform()->SetLocalEulerAngles({0, 0, tilt});
    }
    if (isPassed) {
        SetActive(unlockedBackground, true);
        SetActive(completeIcon, true);
    } else {
        SetActive(lockedBackground, true);
        if (text) {
            text->gameObject()->SetActive(true);
            text->text = std::to_string(DisplayNumber(level));
        }
    }
    if (isNextPassed) SetGaugeProgress(1);
}

void MapComponent::ApplyZoneColor(int level) {
    const int row = Palette::PaletteIndex(level);
    const bool newStyle = HasCohortFlag(cohort::NewStyle);
    const engine::Rgba c = Palette::mapColors[row][newStyle ? 4 : 0];
    if (maze) {
        if (auto* r = maze->GetComponent<engine::MeshRenderer>()) {
            // The material is swapped before colouring, so the colour lands on the one that stays
            // in use.
            r->SetSharedMaterial(newStyle ? newMaterial : oldMaterial);
            r->material()->SetColor(c);
        }
    }
    if (text) {
        text->color = c;
        text->shadowColor = ShadowFor(c);
    }
    if (completeIcon)
        if (auto* icon = completeIcon->GetComponent<engine::Image>()) icon->color = c;
}

void MapComponent::SetBackColor(bool isGrey) {
    SetRendererColor(unlockedBackground, isGrey ? kGreyPlate : engine::Rgba{1, 1, 1, 1});
}

void MapComponent::SetGaugeProgress(float p) {
    if (gaugeProgress) gaugeProgress->fillAmount = p;
}

void MapComponent::Pulse() {
    SetActive(highlight, true);
    // Init left an unpassed node on its locked plate; the swap also brings up the plate that
    // SetBackColor tints.
    SetActive(unlockedBackground, true);
    SetActive(lockedBackground, false);
}

void MapComponent::SetBossLevel(bool isBoss) {
    // Ordinary circles are set back to 1 explicitly, because a reused node may still carry the
    // boss scale.
    const float s = isBoss ? 1.5f : 1;
    for (engine::SceneObject* o : {maze, unlockedBackground, lockedBackground})
        if (o) o->transform()->SetLocalScale({s, 1, s});
}
