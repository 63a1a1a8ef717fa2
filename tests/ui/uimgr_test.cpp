/*
 * Drives the menu manager through a test rig and checks which objects, texts and overlays are on
 * after a call. The screen tests look at the result straight away, while the banner, label and
 * advert tests step the scene by fixed frame times and compare values at chosen frames.
 * Preferences and publisher services are reached through static calls and not owned by the scene,
 * so the fixture sets them up before a test, and the advert tests reset the services again with
 * their own settings.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/platform/Preferences.h"
#include "support/Services.h"
#include "support/UiRig.h"

using namespace engine;
using testing_support::Frames;

namespace {

struct UIMgrTest : ::testing::Test {
    void SetUp() override {
        Preferences::Open(":memory:");
        testing_support::ResetServices();
        scene.Frame(0);
    }
    void TearDown() override { Preferences::Close(); }

    // Folds the upper half of the circle to negative angles: 330 reads as -30, so a swing around a
    // small angle can be compared with a narrow margin.
    float LabelAngle() const {
        const float z = ui->bossLevelLabel->transform()->localEulerAngles().z;
        return z > 180 ? z - 360 : z;
    }

    // These are built before SetUp runs and in the order declared: rig needs scene, and ui is
    // copied out of rig, so the order must stay.
    Scene scene;
    testing_support::UiRig rig{scene};
    UIMgr* ui = rig.ui;
};

struct ScreenCase {
    const char* name;
    std::function<void(UIMgr&)> show;
    std::vector<bool> menus;  // start, game, finish, alt finish
    bool gameView, mapView, crossPromotion, skinsMenu;
};

}  // namespace

TEST_F(UIMgrTest, EachScreenSwitchesItsObjectsAndTheCrossPromotion) {
    const std::vector<bool> allOn{true, true, true, true};
    const ScreenCase cases[] = {
        {"start",
         [](UIMgr& u) { u.ShowStartMenu(); },
         {true, false, false, false},
         true,
         false,
         true,
         false},
        {"map", [](UIMgr& u) { u.ShowMap(); }, allOn, false, true, false, true},
        {"game",
         [](UIMgr& u) { u.ShowGameMenu(); },
         {false, true, false, false},
         false,
         true,
         false,
         true},
        {"finish",
         [](UIMgr& u) { u.ShowFinishMenu(); },
         {false, false, true, false},
         false,
         true,
         true,
         true},
    };
    for (const ScreenCase& c : cases) {
        // Every menu starts on, the game view off and the map view on, so a false menu in the
        // table means that the screen switched it off. The map's row leaves all of them on.
        for (SceneObject* o :
             {ui->startMenu, ui->gameMenu, ui->finishMenu, ui->altFinishMenu, ui->skinsMenu})
            o->SetActive(true);
        ui->gameView->SetActive(false);
        ui->mapView->SetActive(true);
        PublisherService::ShowCrossPromotion(nullptr, nullptr);
        c.show(*ui);
        EXPECT_EQ(rig.Menus(), c.menus) << c.name;
        EXPECT_EQ(ui->gameView->activeSelf(), c.gameView) << c.name;
        EXPECT_EQ(ui->mapView->activeSelf(), c.mapView) << c.name;
        EXPECT_EQ(PublisherService::Overlays().crossPromotion, c.crossPromotion) << c.name;
        EXPECT_EQ(ui->skinsMenu->activeSelf(), c.skinsMenu) << c.name;
    }
    EXPECT_TRUE(PublisherService::Overlays().privacyBanner) << "the start menu asks for consent";
}

TEST_F(UIMgrTest, SkinsMenuTradesPlacesWithTheCrossPromotion) {
    ui->ShowSkinsMenu();
    EXPECT_TRUE(ui->skinsMenu->activeSelf());
    EXPECT_FALSE(PublisherService::Overlays().crossPromotion);
    ui->HideSkinsMenu();
    EXPECT_FALSE(ui->skinsMenu->activeSelf());
    EXPECT_TRUE(PublisherService::Overlays().crossPromotion);
    // HideSkinsMenu has just put the cross-promotion back on, so its absence after this call is
    // the pop-up's doing.
    ui->ShowOfflineBonusPopup();
    EXPECT_TRUE(ui->offlineBonusPopup->activeSelf());
    EXPECT_FALSE(PublisherService::Overlays().crossPromotion) << "not bright over the pop-up";
    ui->HideOfflineBonusPopup();
    EXPECT_FALSE(ui->offlineBonusPopup->activeSelf());
}

TEST_F(UIMgrTest, SettingsPanelBlocksTouchesForEveryOpening) {
    EXPECT_TRUE(ui->CanHandleTouchAction());
    ui->settingsMenu->SetActive(false);
    ui->ShowSettings();
    ui->ShowSettings();
    // Each opening adds a blocker and counts another init on rig.save, even when the panel is
    // already open.
    EXPECT_EQ(ui->touchActionsBlockers(), 2);
    EXPECT_FALSE(ui->CanHandleTouchAction());
    EXPECT_TRUE(ui->settingsMenu->activeSelf());
    EXPECT_EQ(rig.save->inits, 2);
    Frames(scene, 0.5f, 4);
    EXPECT_FALSE(ui->CanHandleTouchAction()) << "nothing but a reload clears the blockers";
}

TEST_F(UIMgrTest, ToggleSettingsButton) {
    struct Case {
        int option;
        bool before1, before2, after1, after2;
    };
    // Options 1 and 2 select that button whatever was on before. The other values here, 0, 7 and
    // -1, flip the two separately: on and on become off and off, on and off trade places.
    const Case cases[] = {
        {1, false, true, true, false},  {1, true, true, true, false},
        {2, true, false, false, true},  {0, true, true, false, false},
        {0, true, false, false, true},  {7, false, false, true, true},
        {-1, false, true, true, false},
    };
    for (const Case& c : cases) {
        ui->settings1->SetActive(c.before1);
        ui->settings2->SetActive(c.before2);
        ui->ToggleSettingsButton(c.option);
        EXPECT_EQ(ui->settings1->activeSelf(), c.after1) << c.option << c.before1 << c.before2;
        EXPECT_EQ(ui->settings2->activeSelf(), c.after2) << c.option << c.before1 << c.before2;
    }
}

TEST_F(UIMgrTest, PerfectBannerRisesAndFadesOverOneAndAQuarterSeconds) {
    ui->perfectContainer->SetActive(false);
    ui->RenderPerfect(720);
    EXPECT_EQ(ui->perfectAddScoreOutput->text, "+720");
    EXPECT_TRUE(ui->perfectContainer->activeSelf());
    auto y = [&] { return ui->perfectContainer->transform()->localPosition().y; };
    EXPECT_FLOAT_EQ(y(), -600);
    EXPECT_FLOAT_EQ(ui->perfectHeader->color.a, 0);
    // 0.1 s frames advance t by 0.08.
    const struct {
        // The rows follow y = -600 + 400 * t, with an opacity that climbs as 5 * t, stays at 1,
        // then falls as 5 * (1 - t). Frame 12 has t = 0.96, giving -216 and 0.2; frame 13 passes t
        // = 1 and ends the banner.
        int frame;
        float y, alpha;
    } steps[] = {{1, -568, 0.4f}, {5, -440, 1}, {10, -280, 1}, {12, -216, 0.2f}};
    int frame = 0;
    for (auto s : steps) {
        Frames(scene, 0.1f, s.frame - frame);
        frame = s.frame;
        EXPECT_NEAR(y(), s.y, 1e-3) << s.frame;
        EXPECT_NEAR(ui->perfectHeader->color.a, s.alpha, 1e-5) << s.frame;
        EXPECT_EQ(ui->perfectAddScoreOutput->color, ui->perfectHeader->color);
        EXPECT_TRUE(ui->perfectContainer->activeSelf()) << s.frame;
    }
    Frames(scene, 0.1f);
    EXPECT_FALSE(ui->perfectContainer->activeSelf());
    EXPECT_EQ(scene.sequences().RunningCount(ui), 0);
}

TEST_F(UIMgrTest, OverlappingPerfectBannersTheFirstToEndSwitchesItOff) {
    ui->RenderPerfect(100);
    Frames(scene, 0.1f, 5);
    ui->RenderPerfect(200);
    EXPECT_EQ(ui->perfectAddScoreOutput->text, "+200");
    EXPECT_EQ(scene.sequences().RunningCount(ui), 2);
    // Frame 13 of the first banner is only frame 8 of the second. Both share one container, so the
    // first to end hides it and the second does not bring it back.
    Frames(scene, 0.1f, 8);
    EXPECT_FALSE(ui->perfectContainer->activeSelf());
    EXPECT_EQ(scene.sequences().RunningCount(ui), 1) << "the second one still runs";
    Frames(scene, 0.1f, 4);
    EXPECT_FALSE(ui->perfectContainer->activeSelf());
    Frames(scene, 0.1f);
    EXPECT_EQ(scene.sequences().RunningCount(ui), 0);
}

TEST_F(UIMgrTest, BossLabelGrowsSwingsHoldsAndFades) {
    ui->ShowBossLevelLabel();
    Text* label = ui->bossLevelLabel;
    EXPECT_TRUE(label->gameObject()->activeSelf());
    EXPECT_EQ(label->fontSize, 0);
    EXPECT_NEAR(LabelAngle(), -30, 1e-3);
    EXPECT_NEAR(label->color.r, 60 / 255.0f, 1e-6);
    // 0.25 s frames: t = 0.25 per frame while growing.
    const struct {
        // The size follows 115 * t as a whole number: t = 0.25 gives 28.75, shown as 29. From t =
        // 1 it stays at 115 while the angle goes on swinging about -30.
        int frame;
        float size, angle;
    } growth[] = {{1, 29, -33.8357f},
                  {2, 58, -31.0880f},
                  {4, 115, -29.0871f},
                  {6, 115, -30.6587f},
                  {7, 115, -30.2447f}};
    int frame = 0;
    for (auto g : growth) {
        Frames(scene, 0.25f, g.frame - frame);
        frame = g.frame;
        EXPECT_EQ(label->fontSize, g.size) << g.frame;
        EXPECT_NEAR(LabelAngle(), g.angle, 2e-3) << g.frame;
        EXPECT_EQ(label->color.a, 1) << g.frame;
    }
    // t reaches 2 on frame 8: the fade starts again from full opacity.
    const float fade[] = {1, 0.75f, 0.5f, 0.25f, 0};
    // Opacity drops by the frame time, so it reaches 0 four frames after full. The label is still
    // active then and is switched off one frame later.
    for (float alpha : fade) {
        Frames(scene, 0.25f);
        EXPECT_FLOAT_EQ(label->color.a, alpha);
        EXPECT_TRUE(label->gameObject()->activeSelf());
    }
    Frames(scene, 0.25f);
    EXPECT_FALSE(label->gameObject()->activeSelf());
}

TEST_F(UIMgrTest, AltFinishMenuOffersToDoubleTheIncome) {
    for (const char* outcome : {"watched", "closed"}) {
        const bool watched = std::string(outcome) == "watched";
        PublisherSettings settings;
        settings.unattendedWatch = watched;
        testing_support::ResetServices(settings);
        int doubled = 0;
        ui->ShowAltFinishMenu(250, [&] { ++doubled; });
        EXPECT_EQ(ui->incomeOutput->text, "+$250");
        EXPECT_EQ(rig.Menus(), (std::vector<bool>{false, false, false, true}));
        ASSERT_TRUE(rig.plusLive->gameObject()->activeSelf());
        Frames(scene, 0.25f);
        rig.plusLive->gameObject()->GetComponent<Button>()->Click();
        // Six seconds of frames let the advert run its course. Only a watched one calls back,
        // once, and adds x2 to the text; the continue button appears either way.
        Frames(scene, 0.25f, 24);
        EXPECT_EQ(ui->incomeOutput->text, watched ? "+$250 x2" : "+$250") << outcome;
        EXPECT_EQ(doubled, watched ? 1 : 0) << outcome;
        EXPECT_TRUE(rig.continueButton->activeSelf()) << outcome;
    }
}

TEST_F(UIMgrTest, AltFinishMenuWithoutAnAdvertHasNoOffer) {
    PublisherSettings noAds;
    noAds.adsReady = false;
    testing_support::ResetServices(noAds);
    // The plus sign is a fixed prefix, so a negative income shows both signs.
    ui->ShowAltFinishMenu(-5, [] {});
    EXPECT_EQ(ui->incomeOutput->text, "+$-5");
    EXPECT_FALSE(rig.plusLive->gameObject()->activeSelf());
}
