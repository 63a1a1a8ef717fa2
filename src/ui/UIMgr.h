#pragma once
// Owns the screens: the game view and the map view, and the menus inside the
// game view. Each Show switches a fixed set of objects on and off (and the
// publisher's cross-promotion where it may be seen). Also plays the
// perfect-bonus banner and the boss-level label, and counts the open panels
// that block touch actions.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Lifetime.h"
#include "engine/scene/SceneObject.h"
#include "engine/sequence/Sequence.h"
#include "engine/ui/Graphic.h"
#include "game/GameScreens.h"
#include "ui/SettingsForm.h"

class PlusLiveButton;

class UIMgr : public engine::Component, public GameScreens {
public:
    engine::SceneObject* gameView = nullptr;
    engine::SceneObject* mapView = nullptr;
    engine::SceneObject* startMenu = nullptr;
    engine::SceneObject* gameMenu = nullptr;
    engine::SceneObject* finishMenu = nullptr;
    engine::SceneObject* altFinishMenu = nullptr;
    engine::SceneObject* perfectContainer = nullptr;
    engine::SceneObject* settingsMenu = nullptr;
    SettingsForm* saveSettingsButton = nullptr;
    engine::Text* perfectHeader = nullptr;
    engine::Text* perfectAddScoreOutput = nullptr;
    PlusLiveButton* plusLiveButton = nullptr;
    engine::Text* incomeOutput = nullptr;
    engine::SceneObject* skinsMenu = nullptr;
    engine::SceneObject* offlineBonusPopup = nullptr;
    engine::SceneObject* settings1 = nullptr;
    engine::SceneObject* settings2 = nullptr;
    engine::Text* bossLevelLabel = nullptr;

    // Start menu in the game view; privacy banner and cross-promotion up.
    void ShowStartMenu() override;
    // Map view instead of the game view; cross-promotion down.
    void ShowMap() override;
    // Play overlay after the first drag; cross-promotion down.
    void ShowGameMenu() override;
    void ShowFinishMenu() override;
    // Alternative finish menu with the income; when a rewarded advert is
    // ready, an offer that doubles it (doubleCallback runs on the reward).
    void ShowAltFinishMenu(std::int64_t levelScore, std::function<void()> doubleCallback);
    // Developer settings panel; blocks touch actions until the scene reloads.
    void ShowSettings();
    // 1: first settings button only; 2: second only; else both flip.
    void ToggleSettingsButton(int option) override;
    void ShowSkinsMenu();
    void HideSkinsMenu();
    void ShowOfflineBonusPopup();
    void HideOfflineBonusPopup();
    // No open panel blocks touch actions.
    bool CanHandleTouchAction() const override { return _touchActionsBlockers == 0; }
    int touchActionsBlockers() const { return _touchActionsBlockers; }
    // Perfect-bonus banner with "+score": rises and fades over 1.25 s.
    void RenderPerfect(std::int64_t score) override;
    // Boss label: grows and swings for 2 s, then fades out over 1 s.
    void ShowBossLevelLabel() override;

    // Cross-promotion outcomes; the game does not react to them.
    void OnCrossPromoSuccess(const std::string& asset);
    void OnCrossPromoFail();

private:
    void ShowCrossPromotion();
    void ShowOnly(engine::SceneObject* menu);
    engine::Sequence PerfectAnimation();
    engine::Sequence BossLabelAnimation();

    int _touchActionsBlockers = 0;
    engine::Lifetime _lifetime;
};
