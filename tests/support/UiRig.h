/*
 * Builds in a scene the objects that UIMgr points to, so its screen switching can be tested
 * without the full game scene. The constructor does the wiring in one pass: views first, then the
 * menus under the game view, then the components and texts that hang on those menus. Tests act
 * through ui and look at the result through Menus or the public pointers. The objects are created
 * by the scene, and the rig only points to them.
 */
#pragma once
// A screen manager wired to bare scene objects, as the scene builder wires
// the real one: menus inside the game view, the alternative finish menu
// with its offer and continue button.
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "progression/SaveSettingsButton.h"
#include "ui/PlusLiveButton.h"
#include "ui/UIMgr.h"

namespace testing_support {

// Replaces the panel's own Init with a counter, so a test can tell how often the panel was
// initialised without its fields being wired up.
struct CountingSaveButton : SaveSettingsButton {
    int inits = 0;
    void Init() override { ++inits; }
};

struct UiRig {
    explicit UiRig(engine::Scene& scene) : scene(scene) {
        ui = scene.CreateObject("UIMgr")->AddComponent<UIMgr>();
        ui->gameView = Object("GameView");
        ui->mapView = Object("MapView");
        engine::Transform* view = ui->gameView->transform();
        // Each row pairs the address of a UIMgr field with an object name, and the loop fills the
        // field. The first row spells out std::pair to give the list its element type, so a field
        // added here must have the same pointer type as the rest.
        for (auto [field, name] : {std::pair{&ui->startMenu, "StartMenu"},
                                   {&ui->gameMenu, "GameMenu"},
                                   {&ui->finishMenu, "FinishMenu"},
                                   {&ui->altFinishMenu, "AltFinishMenu"},
                                   {&ui->perfectContainer, "Perfect"},
                                   {&ui->settingsMenu, "Settings"},
                                   {&ui->skinsMenu, "Skins"},
                                   {&ui->offlineBonusPopup, "Offline"},
                                   {&ui->settings1, "Settings1"},
                                   {&ui->settings2, "Settings2"}})
            *field = Object(name, view);
        // Closed at first, as the scene builds them.
        ui->settingsMenu->SetActive(false);
        ui->offlineBonusPopup->SetActive(false);
        save = ui->settingsMenu->AddComponent<CountingSaveButton>();
        ui->saveSettingsButton = save;
        ui->perfectHeader = TextIn(ui->perfectContainer);
        ui->perfectAddScoreOutput = TextIn(ui->perfectContainer);
        ui->incomeOutput = TextIn(ui->altFinishMenu);
        ui->bossLevelLabel = TextIn(ui->gameView);
        ui->bossLevelLabel->gameObject()->SetActive(false);
        continueButton = Object("Continue", ui->altFinishMenu->transform());
        engine::SceneObject* offer = Object("PlusLive", ui->altFinishMenu->transform());
        // The button and image go on before PlusLiveButton, so they are already there when it is
        // attached. The continue button it points to is a bare object with no component added
        // here.
        offer->AddComponent<engine::Button>();
        offer->AddComponent<engine::Image>();
        plusLive = offer->AddComponent<PlusLiveButton>();
        plusLive->continueButton = continueButton;
        ui->plusLiveButton = plusLive;
    }

    engine::SceneObject* Object(const char* name, engine::Transform* parent = nullptr) {
        return scene.CreateObject(name, parent);
    }
    engine::Text* TextIn(engine::SceneObject* parent) {
        return Object("Text", parent->transform())->AddComponent<engine::Text>();
    }
    // Which of the four menus of the game view are on, in their order.
    std::vector<bool> Menus() const {
        // Reads each menu's own switch, not whether its parent is on, so a menu can read true
        // while the game view is hidden. With only the finish menu on, the result is false, false,
        // true, false.
        return {ui->startMenu->activeSelf(), ui->gameMenu->activeSelf(),
                ui->finishMenu->activeSelf(), ui->altFinishMenu->activeSelf()};
    }

    // Held by reference, so the scene must outlive the rig.
    engine::Scene& scene;
    UIMgr* ui = nullptr;
    CountingSaveButton* save = nullptr;
    PlusLiveButton* plusLive = nullptr;
    engine::SceneObject* continueButton = nullptr;
};

}  // namespace testing_support
