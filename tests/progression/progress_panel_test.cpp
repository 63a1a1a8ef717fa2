/*
 * Checks the level progress bar: Init lays out the checkpoints for a level, IncProgress moves the
 * target, and scene frames let the fill glide after it and colour the markers it passes. Target
 * and shown fill are separate values, so the first test reads targets without running a frame and
 * the second measures the glide over time.
 */
#include <gtest/gtest.h>

#include "engine/scene/Scene.h"
#include "progression/ProgressPanelV2.h"

using namespace engine;

namespace {

// Builds a panel with three checkpoints, the largest number used here, and links every reference
// by hand before Init is called. The checkpoints carry an Image of their own because the marker
// colour is read from it.
struct Bar {
    Scene scene;
    ProgressPanelV2* panel;
    Bar() {
        SceneObject* o = scene.CreateObject("bar");
        panel = o->AddComponent<ProgressPanelV2>();
        panel->progressFiller = scene.CreateObject("fill", o->transform())->AddComponent<Image>();
        panel->LevelFromOutput = scene.CreateObject("from", o->transform())->AddComponent<Text>();
        panel->LevelToOutput = scene.CreateObject("to", o->transform())->AddComponent<Text>();
        for (int k = 0; k < 3; ++k) {
            SceneObject* m = scene.CreateObject("cp", o->transform());
            m->AddComponent<Image>();
            auto* cp = m->AddComponent<LevelCheckpoint>();
            cp->filler = scene.CreateObject("f", m->transform())->AddComponent<Image>();
            cp->checkIcon = scene.CreateObject("c", m->transform())->AddComponent<Image>();
            panel->levelCheckpoints.push_back(cp);
        }
        SceneObject* end = scene.CreateObject("end", o->transform());
        end->AddComponent<Image>();
        panel->finalLevelCheckpoint = end->AddComponent<FinalLevelCheckpoint>();
    }
    // Small steps, so that several short changes can follow one another as they would in play; the
    // time run may exceed the request by up to one step.
    void Run(float seconds) {
        for (float t = 0; t < seconds; t += 0.016f) scene.Frame(0.016f);
    }
};

}  // namespace

TEST(ProgressBar, CheckpointPlacesLabelsAndTargets) {
    Bar b;
    b.panel->Init(100, 3);
    EXPECT_EQ(b.panel->LevelFromOutput->text, "100");
    EXPECT_EQ(b.panel->LevelToOutput->text, "99");
    const float xs[] = {-120, 0, 120};
    for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(b.panel->levelCheckpoints[k]->transform()->localPosition().x, xs[k], 1e-4);
    // The first two targets match the marker positions on a bar 470 wide: 0.5 - 120 / 470 = 0.2447
    // and 0.5 + 0 = 0.5. The last step goes to the end of the bar, not to the third marker.
    const float targets[] = {0.2447f, 0.5f, 1.0f};
    for (float t : targets) {
        b.panel->IncProgress();
        EXPECT_NEAR(b.panel->targetProgression(), t, 1e-4);
    }

    // A second Init must hide the spare marker, spread the others anew and restart the progress.
    // The first target is then 0.5 - 90 / 470 = 0.3085.
    b.panel->Init(90, 2);
    EXPECT_FALSE(b.panel->levelCheckpoints[2]->gameObject()->activeSelf());
    EXPECT_NEAR(b.panel->levelCheckpoints[0]->transform()->localPosition().x, -90, 1e-4);
    EXPECT_NEAR(b.panel->levelCheckpoints[1]->transform()->localPosition().x, 90, 1e-4);
    b.panel->IncProgress();
    EXPECT_NEAR(b.panel->targetProgression(), 0.3085f, 1e-4);
}

TEST(ProgressBar, FillGlidesAtOneBarPerSecondAndMarkersTurnBlue) {
    Bar b;
    b.panel->Init(100, 3);
    // Two steps at once put the target at 0.5, yet the fill must still travel there at its own
    // pace.
    b.panel->IncProgress();
    b.panel->IncProgress();
    b.scene.Frame(0.1f);
    EXPECT_NEAR(b.panel->currentProgression(), 0.1f, 1e-4) << "no jump to the newest target";
    // 0.7 s in total, more than the 0.5 s needed, so the fill has to stop at the target.
    b.Run(0.6f);
    EXPECT_NEAR(b.panel->progressFiller->fillAmount, 0.5f, 1e-4);
    LevelCheckpoint* first = b.panel->levelCheckpoints[0];
    EXPECT_FLOAT_EQ(first->filler->fillAmount, 1);
    EXPECT_TRUE(first->checkIcon->gameObject()->activeSelf());
    const Rgba c = first->gameObject()->GetComponent<Image>()->color;
    EXPECT_GT(c.b, 0.8f);
    EXPECT_LT(c.b, LevelCheckpoint::finalColor.b) << "last pass stops short of the end colour";

    b.panel->IncProgress();
    // From 0.5 to 1 the fill needs half a second, so at 0.45 s the final marker must still have
    // its original colour.
    b.Run(0.45f);
    EXPECT_FLOAT_EQ(b.panel->finalLevelCheckpoint->gameObject()->GetComponent<Image>()->color.b,
                    LevelCheckpoint::originalColor.b)
        << "the final marker waits half a second";
    b.Run(0.4f);
    EXPECT_GT(b.panel->finalLevelCheckpoint->gameObject()->GetComponent<Image>()->color.b, 0.5f);
}
