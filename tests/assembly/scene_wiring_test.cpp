// How the scene wires what the player touches and sees, checked on the real
// scene: the settings buttons, the cohort override, the finish offers'
// continue buttons, the decorations' second material, the light under
// "New Style", the progress tick and the leaderboard's score.
#include <gtest/gtest.h>

#include "SceneRun.h"
#include "assembly/BuiltParts.h"
#include "assembly/CameraFit.h"
#include "common/Pool.h"
#include "engine/platform/LeaderboardService.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "game/GameMgr.h"
#include "game/LevelMgr.h"
#include "maze/Maze.h"
#include "progression/CohortOverrideNote.h"
#include "progression/LevelCheckpoint.h"
#include "progression/ProgressPanelV2.h"
#include "session/PanelOpener.h"
#include "ui/PlusLiveButton.h"
#include "ui/UIMgr.h"

namespace {

using scene_test::kFrame;
using scene_test::SceneRun;

// Builds the real scene at a chosen level and cohort, drives it by button clicks and frames, and
// reads the outcome from the scene's objects or the platform services. Press calls Click on the
// Button component instead of touching a point on the screen, so whether a player could reach a
// button is asserted separately, before the press. Scene objects are looked up again for every
// run, while screen size and cohort override are static and are not tied to one run.
void Press(engine::SceneObject* o) { o->GetComponent<engine::Button>()->Click(); }

// Starts the level and lets 0.1 s pass before handing out the interface. The pointer comes from
// the run's scene, so it is used only while that run lives.
UIMgr* StartMenu(SceneRun& run) {
    run.session.gameSystem()->StartLevel();
    run.Run(0.1f);
    return BuiltUIMgr(*run.session.gameSystem());
}

TEST(SceneWiring, TheOptionButtonLeadsToTheDeveloperPanel) {
    SceneRun run(1, "");
    UIMgr* ui = StartMenu(run);
    ASSERT_TRUE(ui->settings1->activeInHierarchy()) << "the option button is what a player sees";
    EXPECT_FALSE(ui->settings2->activeInHierarchy());
    Press(ui->settings1);
    EXPECT_FALSE(ui->settings1->activeSelf());
    // The first button hides within the click itself; the second is looked for only after a frame
    // has passed.
    run.Run(kFrame);
    ASSERT_TRUE(ui->settings2->activeInHierarchy());
    Press(ui->settings2);
    EXPECT_TRUE(ui->settingsMenu->activeInHierarchy());
}

TEST(SceneWiring, TheDeveloperPanelShowsAndClearsASavedCohort) {
    SceneRun run(1, "HelperV2");
    UIMgr* ui = StartMenu(run);
    ui->ShowSettings();
    run.Run(kFrame);
    auto* note = run.session.scene().FindObjectOfType<CohortOverrideNote>();
    ASSERT_TRUE(note);
    EXPECT_FALSE(note->clearButton->activeSelf()) << "nothing saved yet";
    // The cohort is saved through the service, not through the panel, so Refresh has to be called
    // before the note's text and clear button are read.
    engine::PublisherService::OverrideCohort("New Style");
    note->Refresh();
    EXPECT_NE(note->note->text.find("New Style"), std::string::npos);
    ASSERT_TRUE(note->clearButton->activeSelf());
    Press(note->clearButton);
    run.Run(kFrame);  // the scene reloads
    // The reload replaces the scene that ui and note came from, so from here on only the service
    // is asked. With no override left, the request falls back to the cohort the run was launched
    // with.
    EXPECT_FALSE(engine::PublisherService::CohortOverride());
    EXPECT_EQ(engine::PublisherService::RequestCohort(), "HelperV2");
}

TEST(SceneWiring, EveryOfferHidesAndBringsBackAContinueButton) {
    SceneRun run(1, "");
    GameMgr* game = run.session.gameMgr();
    UIMgr* ui = BuiltUIMgr(*run.session.gameSystem());
    // An assertion and not an expectation, because the check after the loop reads through the last
    // offer's continue button.
    for (PlusLiveButton* offer :
         {BuiltAddBallsButton(*game), BuiltDoubleBallsButton(*game), ui->plusLiveButton})
        ASSERT_TRUE(offer->continueButton) << offer->gameObject()->name;
    EXPECT_TRUE(ui->plusLiveButton->continueButton->GetComponent<engine::Button>());
}

TEST(SceneWiring, ScalesEndingColoursBothPans) {
    SceneRun run(1, "Scales Ending");
    engine::SceneObject* beam =
        run.session.gameMgr()->scalesEnding->transform()->GetChild(0)->gameObject();
    // Counted so that a renamed or missing pan fails the test instead of leaving the loop with
    // nothing to compare.
    int pans = 0;
    for (auto* r : beam->GetComponentsInChildren<engine::MeshRenderer>(true))
        if (r->gameObject()->name == "Pan") {
            ++pans;
            const engine::Rgba c = r->sharedMaterial()->color();
            // Compared exactly, alpha included: a colour that is merely close to the maze's does
            // not pass.
            EXPECT_EQ(glm::vec4(c.r, c.g, c.b, c.a),
                      glm::vec4(GameMgr::mazeColor.r, GameMgr::mazeColor.g, GameMgr::mazeColor.b,
                                GameMgr::mazeColor.a));
        }
    EXPECT_EQ(pans, 2);
}

TEST(SceneWiring, NewStyleLightHoldsItsAngle) {
    SceneRun run(1, "New Style");
    StartMenu(run);
    // The angle is read only after three seconds, so a light that is set correctly at first and
    // turned later is caught too.
    run.Run(3);
    engine::Light* main = run.session.gameMgr()->mainLight;
    const engine::Vec3 e = main->transform()->localEulerAngles();
    EXPECT_NEAR(e.x, 10, 0.01f);
    EXPECT_NEAR(e.y, 2, 0.01f);
}

TEST(SceneWiring, ProgressTickGrowsWithItsIcon) {
    SceneRun run(1, "");
    StartMenu(run);
    auto* panel = run.session.scene().FindObjectOfType<ProgressPanelV2>();
    LevelCheckpoint* cp = panel->levelCheckpoints.at(0);
    engine::SceneObject* tick = cp->checkIcon->gameObject();
    auto* icon = tick->GetComponent<engine::RectTransform>();
    // Gives the icon a size and returns the width of the tick's second child. The first layout
    // passes the new size on before the tick is switched on, and the second lays out what the
    // switching on brought in. From the second call on the tick is already active, so the width
    // has to follow the size through layout alone.
    auto barWidth = [&](float size) {
        icon->sizeDelta = {size, size};
        for (engine::Canvas* c : engine::Canvas::Active(run.session.scene()))
            c->Layout({1080, 1920});
        tick->SetActive(true);
        for (engine::Canvas* c : engine::Canvas::Active(run.session.scene()))
            c->Layout({1080, 1920});
        return tick->transform()
            ->GetChild(1)
            ->gameObject()
            ->GetComponent<engine::RectTransform>()
            ->rect()
            .size()
            .x;
    };
    const float full = barWidth(100);
    // Without this, a bar of no width at all would satisfy both checks below.
    EXPECT_GT(full, 0);
    EXPECT_NEAR(barWidth(50), full / 2, 0.01f);
    EXPECT_NEAR(barWidth(0), 0, 0.01f);
}

// Every portrait shape shows at least what 9:16 shows: the width on a taller
// phone, the height on a wider tablet (the interface keeps its size on both).
TEST(SceneWiring, TheCameraShowsAtLeastTheNineBySixteenView) {
    SceneRun run(1, "");
    auto* camera = run.session.scene().FindWithTag("MainCamera");
    ASSERT_TRUE(camera->GetComponent<CameraFit>());
    auto* cam = camera->GetComponent<engine::Camera>();
    // Half the view's height at distance 1 for a 60 degree field of view, about 0.577; times 9/16
    // it gives the half width to keep, about 0.325.
    const float halfHeight = std::tan(glm::radians(30.0f));
    for (auto [w, h] :
         {std::pair{1080, 1920}, {1080, 2340}, {1440, 1920}, {540, 1170}, {900, 1200}}) {
        engine::Screen::SetSize(w, h);
        // The camera gets one frame to answer the new size.
        run.session.Frame(kFrame);
        const float t = std::tan(glm::radians(cam->fieldOfView) / 2);
        // Decides on tall phones: 1080x2340 needs t of at least 0.704, a field of view of about
        // 70.3 degrees.
        EXPECT_GE(t * static_cast<float>(w) / h, halfHeight * 9 / 16 - 1e-4f) << w << "x" << h;
        // Decides on wide tablets: at 1440x1920 the width alone would be content with t = 0.433,
        // which would cut the height.
        EXPECT_GE(t, halfHeight - 1e-4f) << w << "x" << h;
    }
    // The size is static and outlives the run, so it is set for the tests that follow.
    engine::Screen::SetSize(540, 960);
}

// The first maze after start-up is fitted as well as the ones after it: the
// camera measures the maze again when its pieces change (at start-up the
// mazes are built after the camera first looks at them), so on a 3:4 tablet
// every wall stays between the interface's top and bottom rows.
TEST(SceneWiring, TheCameraFitsTheFirstMazeAfterStartUp) {
    const engine::Vec2 screen(1440, 1920);
    // Set before any run is built, so that start-up already sees the tablet. A resize afterwards
    // could itself make the camera fit again and hide a first maze that was missed.
    engine::Screen::SetSize(1440, 1920);
    for (int level : {9, 50, 199}) {
        SCOPED_TRACE(level);
        SceneRun run(level, "");
        StartMenu(run);
        run.Run(0.2f);
        engine::SceneObject* camera = run.session.scene().FindWithTag("MainCamera");
        auto* cam = camera->GetComponent<engine::Camera>();
        const auto* fit = camera->GetComponent<CameraFit>();
        // Pixels per canvas unit; the camera's two rows are given in canvas units, the projected
        // corners in pixels.
        const float k = run.session.scene()
                            .Find("GameCanvas")
                            ->GetComponent<engine::Canvas>()
                            ->ScaleFactor(screen);
        float low = 1e30f, high = -1e30f;
        for (const IPoolable* piece : run.session.gameMgr()->CurrentMaze()->mazeParts->used) {
            const auto* r = piece->gameObject()->GetComponent<engine::MeshRenderer>();
            if (!r || !r->mesh) continue;
            // The bits of i pick the corner of the mesh's bounding box: i = 5 takes the largest x,
            // the smallest y and the largest z.
            for (int i = 0; i < 8; ++i) {
                const engine::Vec3 corner((i & 1) ? r->mesh->boundsMax.x : r->mesh->boundsMin.x,
                                          (i & 2) ? r->mesh->boundsMax.y : r->mesh->boundsMin.y,
                                          (i & 4) ? r->mesh->boundsMax.z : r->mesh->boundsMin.z);
                const float y =
                    cam->WorldToScreenPoint(piece->transform()->TransformPoint(corner), screen).y;
                low = std::min(low, y);
                high = std::max(high, y);
            }
        }
        // One pixel of slack on either side. With k = 2 and both rows at 100, the maze must stay
        // between 199 and 1721.
        EXPECT_GE(low, fit->bottomRow * k - 1) << "the maze reaches into the bottom row";
        EXPECT_LE(high, screen.y - fit->topRow * k + 1) << "the maze reaches into the top row";
    }
    engine::Screen::SetSize(540, 960);
}

TEST(SceneWiring, TheLeaderboardGetsTheScoreWithTheLastPerfectBonus) {
    SceneRun run(1, "");
    PanelOpener opener("finish:1");
    // The opener acts before each frame; the cap of 1200 steps turns a panel that never opens into
    // a failure instead of a hang.
    for (int i = 0; i < 60 * 20 && !opener.reached(); ++i) {
        opener.Step(run.session);
        run.session.Frame(kFrame);
    }
    ASSERT_TRUE(opener.reached());
    // Poured out at once: every sub-level is perfect, the last one too.
    ASSERT_EQ(run.session.gameMgr()->perfectCount(), 3);
    // A score sent before the last bonus was added would be lower than the best score kept here.
    EXPECT_EQ(engine::LeaderboardService::TopScore("lb_top_score"),
              run.session.levelMgr()->GetBestScore());
}

}  // namespace
