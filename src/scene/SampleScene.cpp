/*
 * Builds the scene's object tree and links its components by pointer. The canvas comes first
 * because the interface objects hang from it, then the progress bar, then the LevelMgr, which is
 * given the bar. Only sizes are set here, no positions. RegisterSampleScene builds nothing itself;
 * it hands the builder to Scene under kSampleScene, so it has to run before that scene is loaded.
 */
#include "scene/SampleScene.h"

#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/LevelMgr.h"
#include "meta/ProgressPanelV2.h"

using namespace engine;

namespace {

// A null parent makes a root object, as for the canvas. The size goes to the RectTransform added
// here, so callers must not add another.
SceneObject* UiObject(Scene& scene, const std::string& name, Transform* parent, Vec2 size) {
    SceneObject* o = scene.CreateObject(name, parent);
    o->AddComponent<RectTransform>()->sizeDelta = size;
    return o;
}

Text* AddText(Scene& scene, const std::string& name, Transform* parent, float fontSize) {
    SceneObject* o = UiObject(scene, name, parent, {600, 120});
    Text* t = o->AddComponent<Text>();
    t->fontSize = fontSize;
    return t;
}

// Fills in every pointer the bar exposes, so the returned component is fully linked before
// LevelMgr receives it.
ProgressPanelV2* BuildProgressBar(Scene& scene, Transform* canvas) {
    SceneObject* panel = UiObject(scene, "ProgressPanelV2", canvas, {600, 80});
    auto* bar = panel->AddComponent<ProgressPanelV2>();
    SceneObject* fill = UiObject(scene, "Filler", panel->transform(), {470, 30});
    bar->progressFiller = fill->AddComponent<Image>();
    // The bar is filled along its width, whereas the checkpoints below fill around a circle.
    bar->progressFiller->fillMethod = FillMethod::Horizontal;
    bar->LevelFromOutput = AddText(scene, "LevelFrom", panel->transform(), 50);
    bar->LevelToOutput = AddText(scene, "LevelTo", panel->transform(), 50);
    for (int k = 0; k < 3; ++k) {
        SceneObject* marker = UiObject(scene, "Checkpoint" + std::to_string(k), panel->transform(), {70, 70});
        marker->AddComponent<Image>();
        auto* cp = marker->AddComponent<LevelCheckpoint>();
        SceneObject* inner = UiObject(scene, "Filler", marker->transform(), {56, 56});
        // The filler is a child with its own image, 56 units inside a 70 unit marker, so the
        // marker's plate stays visible as a rim around it.
        cp->filler = inner->AddComponent<Image>();
        cp->filler->fillMethod = FillMethod::Radial360;
        SceneObject* tick = UiObject(scene, "Check", marker->transform(), {100, 100});
        cp->checkIcon = tick->AddComponent<Image>();
        // Pushed in creation order, so index k in the list is the object named "Checkpoint" plus
        // k.
        bar->levelCheckpoints.push_back(cp);
    }
    SceneObject* end = UiObject(scene, "FinalCheckpoint", panel->transform(), {80, 80});
    end->AddComponent<Image>();
    bar->finalLevelCheckpoint = end->AddComponent<FinalLevelCheckpoint>();
    return bar;
}

// The LevelMgr object has no parent and no RectTransform; only the texts and points it refers to
// belong to the canvas.
void BuildLevelMgr(Scene& scene, Transform* canvas, ProgressPanelV2* bar) {
    SceneObject* o = scene.CreateObject("LevelMgr");
    auto* lm = o->AddComponent<LevelMgr>();
    lm->levelOutput = AddText(scene, "LevelCaption", canvas, 70);
    lm->startMenuScoreOutput = AddText(scene, "StartScore", canvas, 90);
    lm->gameMenuScoreOutput = AddText(scene, "GameScore", canvas, 90);
    lm->finishMenuScoreOutput = AddText(scene, "FinishScore", canvas, 110);
    lm->finishMenuBestScoreOutput = AddText(scene, "FinishBest", canvas, 60);
    lm->altFinishMenuScoreOutput = AddText(scene, "AltFinishScore", canvas, 110);
    lm->altFinishMenuBestScoreOutput = AddText(scene, "AltFinishBest", canvas, 60);
    SceneObject* old = UiObject(scene, "ProgressPanel", canvas, {400, 40});
    // Four points, as many as the bar's three checkpoints and its final marker together. Keep the
    // two counts in step when changing either.
    for (int i = 0; i < 4; ++i) {
        SceneObject* p = UiObject(scene, "Point" + std::to_string(i), old->transform(), {40, 40});
        p->AddComponent<Image>();
        lm->subLevelProgressPoints.push_back(p);
    }
    // LevelMgr gets both progress displays, the row of points and the newer bar.
    lm->progressPanel = old;
    lm->progressPanelV2 = bar;
}

}  // namespace

void BuildSampleScene(Scene& scene) {
    SceneObject* canvas = UiObject(scene, "Canvas", nullptr, {1080, 1920});
    ProgressPanelV2* bar = BuildProgressBar(scene, canvas->transform());
    BuildLevelMgr(scene, canvas->transform(), bar);
}

void RegisterSampleScene() { Scene::RegisterBuilder(kSampleScene, BuildSampleScene); }
