#include "progression/MapComponent.h"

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

int DisplayNumber(int level) { return 100 - (level - 1) % 100; }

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
    const bool newStyle = HasCohortFlag("New Style");
    const engine::Rgba c = Palette::mapColors[row][newStyle ? 4 : 0];
    if (maze) {
        if (auto* r = maze->GetComponent<engine::MeshRenderer>()) {
            r->SetSharedMaterial(newStyle ? newMaterial : oldMaterial);
            r->material()->SetColor(c);
        }
    }
    if (text) text->color = c;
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
    SetActive(unlockedBackground, true);
    SetActive(lockedBackground, false);
}

void MapComponent::SetBossLevel(bool isBoss) {
    const float s = isBoss ? 1.5f : 1;
    for (engine::SceneObject* o : {maze, unlockedBackground, lockedBackground})
        if (o) o->transform()->SetLocalScale({s, 1, s});
}
