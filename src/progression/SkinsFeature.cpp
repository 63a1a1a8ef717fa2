/*
 * Carries a skin choice from storage through the carousel to the backdrop. Start tests the cohort
 * flag once; without it no carousel is built and Update returns at once. OpenMenu puts the centre
 * and the strip back on the stored choice, Navigate changes only _curSkin and the target position,
 * and Update refreshes the buttons and glides the strip towards that target. Only UseCurrent
 * stores a choice, so closing the menu drops whatever was browsed. The picture list and baseSkin
 * must be set before Start.
 */
#include "progression/SkinsFeature.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

#include "common/Cohort.h"
#include "engine/platform/Preferences.h"
#include "engine/ui/RectTransform.h"
#include "game/GameAudio.h"
#include "progression/SkinSingle.h"
#include "storage/PrefKeys.h"
#include "storage/StoredValues.h"
#include "ui/UIMgr.h"

using engine::Preferences;

namespace {

// A copy of a picture multiplied by a colour, as an unlit tinted material
// draws it.
std::shared_ptr<engine::Texture> Tinted(const engine::Texture& picture, const engine::Rgba& c) {
    // Works on a copy because the backdrop keeps using the original. Alpha, every fourth byte, is
    // left as it is. The colour's channels must lie within 0 to 1 for the product to fit a byte.
    auto out = std::make_shared<engine::Texture>(picture);
    out->name += " as drawn";
    const float k[3] = {c.r, c.g, c.b};
    for (size_t i = 0; i < out->pixels.size(); ++i)
        if (i % 4 != 3)
            out->pixels[i] = static_cast<std::uint8_t>(std::lround(out->pixels[i] * k[i % 4]));
    return out;
}

constexpr const char* kMainTex = "_MainTex";

int MaxPassedLevel() { return storage::StoredMaxPassedLevel(); }

}  // namespace

int SkinsFeature::StoredId() const { return Preferences::ReadInt(keys::SelectedSkinId, 0); }

int SkinsFeature::ClampedId() const { return storage::StoredSelectedSkinId(SkinCount()); }

// A skin without an entry needs level 0, so it counts as unlocked.
int SkinsFeature::RequiredLevel(int skin) const {
    return skin >= 0 && skin < static_cast<int>(levelForSkin.size()) ? levelForSkin[skin] : 0;
}

// Slot centre relative to the strip's middle. With 7 skins, skin 0 is at -3600, skin 3 at 0 and
// skin 6 at 3600.
float SkinsFeature::SlotX(int skin) const {
    return static_cast<float>(skin) * gOffset - 0.5f * static_cast<float>(SkinCount()) * gOffset +
           0.5f * gOffset;
}

void SkinsFeature::Start() {
    _isEnabled = HasCohortFlag(cohort::BSkins);
    skinsMenuButton->SetActive(false);
    // Cleared before the cohort test, so that without the flag no skin stays in the material.
    backgroundMaterial->SetTexture(kMainTex, nullptr);
    if (!_isEnabled) return;
    skinsMenuButton->SetActive(true);
    BuildCarousel();
    _curSkin = ClampedId();
    ApplySkin(_curSkin);
}

void SkinsFeature::BuildCarousel() {
    const float width = static_cast<float>(SkinCount()) * gOffset;
    if (auto* rect = skinsListContainer->GetComponent<engine::RectTransform>())
        rect->sizeDelta = {width, 800};
    skinsListContainer->transform()->SetLocalPosition({-0.5f * width, 0, 0});
    renderedSkins.clear();
    for (int i = 0; i < SkinCount(); ++i) {
        engine::SceneObject* copy = scene().Instantiate(baseSkin, skinsListContainer->transform());
        copy->SetActive(true);
        auto* single = copy->GetComponent<SkinSingle>();
        single->Init(skins[i]);
        copy->transform()->SetLocalPosition({SlotX(i), 0, 0});
        renderedSkins.push_back(single);
    }
}

void SkinsFeature::ApplySkin(int skin) {
    const bool exists = skin >= 0 && skin < SkinCount();
    // An id outside the list clears the texture instead of indexing past the end.
    backgroundMaterial->SetTexture(kMainTex, exists ? skins[skin] : nullptr);
}

void SkinsFeature::OpenMenu() {
    PreviewAsDrawn();
    _curSkin = ClampedId();
    // Setting both positions makes the menu open already centred, with no glide from where it was
    // left.
    _dispAnchorX = _targetAnchorX = SlotX(_curSkin);
    // The lock test must agree with RefreshButtons: a skin that needs level 6 is lit at 6 passed
    // and grey at 5.
    const int passed = MaxPassedLevel();
    for (size_t j = 0; j < renderedSkins.size(); ++j)
        renderedSkins[j]->SetLight(passed >= RequiredLevel(static_cast<int>(j)));
    uiMgr->ShowSkinsMenu();
}

void SkinsFeature::PreviewAsDrawn() {
    const engine::Rgba tint = backgroundMaterial ? backgroundMaterial->color() : _previewTint;
    // Tinting touches every pixel of every picture, so the copies are reused while the colour is
    // unchanged.
    if (!_previews.empty() && tint == _previewTint) return;
    _previewTint = tint;
    _previews.clear();
    for (size_t j = 0; j < skins.size() && j < renderedSkins.size(); ++j) {
        _previews.push_back(Tinted(*skins[j], tint));
        renderedSkins[j]->Init(_previews.back());
    }
}

void SkinsFeature::UseCurrent() {
    storage::StoreSelectedSkinId(_curSkin);
    ApplySkin(_curSkin);
    GameAudio::Cue(GameSound::skinChosen);
    uiMgr->HideSkinsMenu();
}

void SkinsFeature::CloseMenu() { uiMgr->HideSkinsMenu(); }

// Clicks of one frame reach here before the arrows are hidden, so the ends
// of the list are enforced here and not only by hiding the arrows.
void SkinsFeature::Navigate(int value) {
    if (SkinCount() == 0) return;
    const int next = std::clamp(_curSkin + value, 0, SkinCount() - 1);
    // Moves by the steps really taken: at the last skin a further +1 gives next == _curSkin and
    // adds 0, so the target stays on a slot.
    _targetAnchorX += static_cast<float>(next - _curSkin) * gOffset;
    _curSkin = next;
}

void SkinsFeature::Update() {
    if (!_isEnabled) return;
    RefreshButtons();
    prevButton->SetActive(_curSkin > 0);
    // Written as a sum, so an empty list hides this arrow as well.
    nextButton->SetActive(_curSkin + 1 < SkinCount());
    Glide(scene().clock().deltaTime());
}

void SkinsFeature::RefreshButtons() {
    // Compares with the id as stored, not the clamped one, so the label shows only for an exact
    // match.
    if (_curSkin == StoredId()) {
        useSkinButton->SetActive(false);
        disabledButton->SetActive(false);
        selectedSkin->gameObject()->SetActive(true);
        return;
    }
    const int required = RequiredLevel(_curSkin);
    const bool locked = MaxPassedLevel() < required;
    useSkinButton->SetActive(!locked);
    disabledButton->SetActive(locked);
    selectedSkin->gameObject()->SetActive(false);
    if (locked) requirementText->text = "LEVEL " + std::to_string(required);
}

void SkinsFeature::Glide(float dt) {
    // At most 3 slots a second: with dt = 0.02 the step is 72 units. A gap no larger than the step
    // lands exactly on the target, which prevents overshooting back and forth.
    const float maxStep = kGlideSlotsPerSecond * gOffset * dt;
    const float gap = _targetAnchorX - _dispAnchorX;
    _dispAnchorX =
        std::abs(gap) <= maxStep ? _targetAnchorX : _dispAnchorX + std::copysign(maxStep, gap);
    // The strip moves opposite to the slot's offset, which brings that slot to the middle.
    skinsListContainer->transform()->SetLocalPosition({-_dispAnchorX, 0, 0});
}
