#pragma once
// The game's interface: the game view with its menus, the progress bar, the
// banners and offers, score pop-ups and the finish celebration.
#include "engine/scene/Scene.h"
#include "engine/ui/Graphic.h"

class LevelMgr;
class UIMgr;
class GameMgr;
class ProgressPanelV2;
class ScoreIncrementDisplayMgr;
class FinishAnimationMgr;
class SkipLevelButton;
class PlusLiveButton;
namespace engine {
class GraphicRaycaster;
}

struct GameInterface {
    engine::SceneObject* canvas = nullptr;
    engine::GraphicRaycaster* raycaster = nullptr;
    engine::SceneObject* gameView = nullptr;
    engine::SceneObject* mapView = nullptr;
    engine::SceneObject* startMenu = nullptr;
    engine::SceneObject* gameMenu = nullptr;
    engine::SceneObject* finishMenu = nullptr;
    engine::SceneObject* continueButton = nullptr;
    engine::Text* additionalBallsOutput = nullptr;
    PlusLiveButton* addBallsButton = nullptr;
    PlusLiveButton* doubleBallsButton = nullptr;
    SkipLevelButton* skipLevelButton = nullptr;
    engine::SceneObject* helperV1 = nullptr;
    engine::SceneObject* helperV2 = nullptr;
    engine::SceneObject* settingsMenu = nullptr;
    engine::SceneObject* skinsMenu = nullptr;
    engine::SceneObject* offlineBonusPopup = nullptr;
    ProgressPanelV2* progressPanel = nullptr;
    ScoreIncrementDisplayMgr* popups = nullptr;
    FinishAnimationMgr* celebration = nullptr;
};

// Builds the canvas and the menus; wires LevelMgr's texts and UIMgr's fields.
GameInterface BuildGameInterface(engine::Scene& scene, LevelMgr* levelMgr, UIMgr* uiMgr);
