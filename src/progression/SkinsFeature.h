#pragma once
// Background skins for the cohort::BSkins cohort: a fixed list of pictures, each
// unlocked once a given level is passed, chosen in a sliding carousel and
// kept under keys::SelectedSkinId.
//
// The carousel strip holds one SkinSingle per skin, gOffset apart; the strip
// glides so that the centre skin (_curSkin) sits in the middle of the menu.
// Every frame the menu's buttons follow the centre skin: the selected label
// for the stored choice, the apply button for another unlocked skin, the
// greyed button with "LEVEL n" for a locked one.
#include <memory>
#include <vector>

#include "engine/scene/Material.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Graphic.h"

class UIMgr;
class SkinSingle;

class SkinsFeature : public engine::Component {
public:
    static constexpr float gOffset = 1200;  // width of one carousel slot
    static constexpr float kGlideSlotsPerSecond = 3;

    std::vector<std::shared_ptr<engine::Texture>> skins;  // index = skin id
    std::vector<int> levelForSkin;  // level to pass for each skin; missing entries: none
    UIMgr* uiMgr = nullptr;
    engine::SceneObject* skinsMenuButton = nullptr;
    std::shared_ptr<engine::Material> backgroundMaterial;  // skin goes into "_MainTex"
    engine::SceneObject* skinsListContainer = nullptr;     // carries a RectTransform
    engine::Template baseSkin;                             // root carries a SkinSingle
    engine::SceneObject* prevButton = nullptr;
    engine::SceneObject* nextButton = nullptr;
    engine::SceneObject* useSkinButton = nullptr;
    engine::SceneObject* disabledButton = nullptr;
    engine::Text* requirementText = nullptr;
    engine::Text* selectedSkin = nullptr;
    std::vector<SkinSingle*> renderedSkins;

    // Decides the cohort once; builds the carousel and applies the stored skin.
    void Start() override;
    void Update() override;

    // Centres the carousel on the stored choice, dims locked skins, shows the menu.
    void OpenMenu();
    // Stores and applies the centre skin, closes the menu.
    void UseCurrent();
    // Closes the menu without a change.
    void CloseMenu();
    // Moves the centre by value skins, stopping at either end of the list.
    void Navigate(int value);

    bool isEnabled() const { return _isEnabled; }
    int curSkin() const { return _curSkin; }
    float dispAnchorX() const { return _dispAnchorX; }
    float targetAnchorX() const { return _targetAnchorX; }

private:
    void PreviewAsDrawn();
    int SkinCount() const { return static_cast<int>(skins.size()); }
    int StoredId() const;
    int ClampedId() const;
    int RequiredLevel(int skin) const;
    float SlotX(int skin) const;
    void BuildCarousel();
    void ApplySkin(int skin);
    void RefreshButtons();
    void Glide(float dt);

    bool _isEnabled = false;
    float _dispAnchorX = 0;
    float _targetAnchorX = 0;
    int _curSkin = 0;
    // The pictures as the backdrop draws them (the picture times the
    // backdrop's colour), remade when that colour changes.
    engine::Rgba _previewTint{1, 1, 1, 1};
    std::vector<std::shared_ptr<engine::Texture>> _previews;
};
