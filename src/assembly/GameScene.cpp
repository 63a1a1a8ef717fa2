/*
 * Builds the whole scene in one pass and joins its parts by plain pointers. The camera, light and
 * backdrop come first, then one root object that carries the managers, then the interface and the
 * mazes, which hand back structs of the objects the managers need. The managers' fields are filled
 * in after that, so a new field has to be set below the step that makes its target. The features,
 * the level map and the sound follow, because they take the finished interface and managers as
 * input.
 */
#include "assembly/GameScene.h"

#include "assembly/CameraFit.h"
#include "assembly/SceneAssets.h"
#include "assembly/SceneAudio.h"
#include "assembly/SceneInterface.h"
#include "assembly/SceneKit.h"
#include "assembly/SceneMaze.h"
#include "assembly/SceneMeta.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ServiceOverlays.h"
#include "game/GameMgr.h"
#include "game/GameSystem.h"
#include "game/LevelMgr.h"
#include "game/TouchListener.h"
#include "maze/Maze.h"
#include "progression/IncrementalFeature.h"
#include "progression/MapFeature.h"
#include "ui/FinishAnimationMgr.h"
#include "ui/PlusLiveButton.h"
#include "ui/ScoreIncrementDisplayMgr.h"
#include "ui/SkipLevelButton.h"
#include "ui/UIMgr.h"

using namespace engine;

namespace {

// What the later wiring needs from the world; the pointers are null until BuildWorld fills them.
struct WorldParts {
    Camera* camera = nullptr;
    Light* light = nullptr;
    SceneObject* background = nullptr;
};

// The camera has to be made before the backdrop, which hangs from the camera's transform.
WorldParts BuildWorld(Scene& s, const SceneAssets& a) {
    WorldParts w;
    SceneObject* cam = kit::Object(s, "Main Camera", nullptr, {0, 5, -60});
    cam->tag = "MainCamera";
    w.camera = cam->AddComponent<Camera>();
    w.camera->fieldOfView = 60;
    cam->AddComponent<CameraFit>();
    // Has to stay beyond the backdrop, 400 units ahead of the camera, or the backdrop would be
    // clipped away.
    w.camera->farClip = 1200;
    SceneObject* light = kit::Object(s, "Directional Light");
    light->transform()->SetLocalEulerAngles({50, -30, 0});
    w.light = light->AddComponent<Light>();
    s.renderSettings.skybox = a.skybox;
    // The backdrop travels with the camera so that it always fills the view,
    // also when CameraFit opens the view for a large maze on a wide screen.
    w.background = kit::Object(s, "Background", cam->transform(), {0, 0, 400});
    // At a distance of 400 a vertical view of 60 degrees spans 2 * 400 * tan(30) = 462 units. With
    // a quad of side 1, a height of 1380 lasts up to a view of about 120 degrees; beyond that its
    // edges would show.
    w.background->transform()->SetLocalScale({780, 1380, 1});
    kit::AddRenderer(w.background, a.quad, a.backdrop, false)->receiveShadows = false;
    return w;
}

// The publisher's and leaderboard's overlays, above everything else.
GraphicRaycaster* BuildServiceCanvas(Scene& s) {
    SceneObject* o = s.CreateObject("ServicesCanvas");
    o->AddComponent<RectTransform>();
    o->AddComponent<Canvas>()->sortingOrder = 100;
    auto* raycaster = o->AddComponent<GraphicRaycaster>();
    o->AddComponent<ServiceOverlays>();
    return raycaster;
}

// The cohort::FinishFX confetti: a burst in front of the camera.
SceneObject* BuildConfetti(Scene& s, const SceneAssets& a, Transform* camera) {
    // As a child of the camera the burst keeps its place in the view, 30 units ahead and 6 up,
    // wherever the camera goes.
    SceneObject* o = kit::Object(s, "FinishConfetti", camera, {0, 6, 30});
    auto* fx = o->AddComponent<ParticleSystem>();
    fx->look = ParticleSystem::Look::Confetti;
    fx->burstCount = 180;
    fx->startSpeed = {8, 18};
    fx->startSize = {0.4f, 0.8f};
    fx->lifetime = {1.6f, 2.4f};
    fx->gravity = {0, -9, 0};
    fx->colors = {kit::Hex(0xFF5D73), kit::Hex(0xFFD23F), kit::Hex(0x3BCEAC), kit::Hex(0x5E8BFF),
                  kit::Hex(0xC86BFA)};
    fx->mesh = a.quad;
    fx->material = kit::Unlit("Confetti", {1, 1, 1, 1});
    // Inactive from the start, so no burst shows until something activates the object.
    o->SetActive(false);
    return o;
}

}  // namespace

void BuildGameScene(Scene& s) {
    const SceneAssets assets = SceneAssets::Make();
    const WorldParts world = BuildWorld(s, assets);

    SceneObject* root = s.CreateObject("GameSystem");
    root->tag = "GameSystem";
    // These two have to exist before the interface: BuildGameInterface writes labels, buttons and
    // menus straight into their fields.
    auto* levelMgr = root->AddComponent<LevelMgr>();
    auto* uiMgr = root->AddComponent<UIMgr>();
    auto* gameMgr = root->AddComponent<GameMgr>();
    auto* income = root->AddComponent<IncrementalFeature>();
    auto* map = root->AddComponent<MapFeature>();
    auto* touch = root->AddComponent<TouchListener>();
    auto* system = root->AddComponent<GameSystem>();

    s.CreateObject("EventSystem")->AddComponent<EventSystem>();
    GameInterface ui = BuildGameInterface(s, levelMgr, uiMgr);
    MazeWorld mazes = BuildMazeWorld(s, assets);

    gameMgr->levelMgr = levelMgr;
    gameMgr->mazes = mazes.mazes;
    gameMgr->keeper = mazes.keeper;
    gameMgr->background = world.background;
    gameMgr->skybox = assets.skybox;
    gameMgr->tubeEnding = mazes.tubeEnding;
    gameMgr->bowlEnding = mazes.bowlEnding;
    gameMgr->scalesEnding = mazes.scalesEnding;
    gameMgr->ballsPool = mazes.ballsPool;
    gameMgr->uiMgr = uiMgr;
    // The pointers are copied out of `ui` at this moment, so a field of `ui` set further down
    // would not reach gameMgr.
    gameMgr->scoreIncrementDisplayMgr = ui.popups;
    gameMgr->mainLight = world.light;
    gameMgr->skipLevelButton = ui.skipLevelButton;
    gameMgr->additionalBallsOutput = ui.additionalBallsOutput;
    gameMgr->continueButton = ui.continueButton;
    gameMgr->addBallsButton = ui.addBallsButton;
    gameMgr->doubleBallsButton = ui.doubleBallsButton;
    gameMgr->finishAnimationMgr = ui.celebration;
    gameMgr->incrementalFeature = income;
    gameMgr->helperV1 = ui.helperV1;
    gameMgr->helperV2 = ui.helperV2;

    system->gameMgr = gameMgr;
    system->uiMgr = uiMgr;
    system->mapFeature = map;
    touch->gameSystem = system;
    touch->uiMgr = uiMgr;
    touch->raycaster = ui.raycaster;
    // TouchListener holds a raycaster for each of the two canvases: the game's on the line above
    // and the overlays' here.
    touch->raycasterCrossPromo = BuildServiceCanvas(s);

    // The same bundle goes to BuildMetaFeatures and BuildLevelMap, so it has to be complete before
    // the first of them is called.
    MetaWiring meta;
    meta.system = system;
    meta.gameMgr = gameMgr;
    meta.levelMgr = levelMgr;
    meta.uiMgr = uiMgr;
    meta.income = income;
    meta.map = map;
    meta.camera = world.camera;
    meta.light = world.light;
    meta.background = world.background;
    BuildMetaFeatures(s, assets, ui, meta);
    // Needs the celebration from the interface and the camera from the world, so it cannot move
    // above either.
    ui.celebration->confetti = BuildConfetti(s, assets, world.camera->transform());
    BuildLevelMap(s, assets, ui, meta);
    BuildSound(s, ui, system);
}

// This only files the builder under the scene's name; it makes no objects itself.
void RegisterGameScene() { Scene::RegisterBuilder(kGameSceneName, BuildGameScene); }
