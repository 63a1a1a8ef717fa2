/*
 * Builds the game's canvas with its menus, banners, buttons and effect pools, and hands the
 * results to those who drive them. LevelMgr receives the score and progress outputs while they are
 * being made, UIMgr gets most of its views at the end, and the returned struct carries the rest to
 * the scene builder. Every menu hangs from the game view or the canvas, so those two come first,
 * and the corner buttons need the start menu. Menus that should not show at the start are built
 * complete and then set inactive.
 */
#include "assembly/SceneInterface.h"

#include "assembly/SceneKit.h"
#include "assembly/SceneStyle.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "game/LevelMgr.h"
#include "progression/ProgressPanelV2.h"
#include "ui/FinishAnimationMgr.h"
#include "ui/FinishAnimationPart.h"
#include "ui/FinishButton.h"
#include "ui/GDPROpenButton.h"
#include "ui/GameCenterButton.h"
#include "ui/PlusLiveButton.h"
#include "ui/ScoreIncrementDisplayMgr.h"
#include "ui/ScoreIncrementOutput.h"
#include "ui/SettingsButton.h"
#include "ui/SettingsOptionButton.h"
#include "ui/SkipLevelButton.h"
#include "ui/UIMgr.h"

using engine::Rgba;
using engine::SceneObject;
using engine::Transform;
using engine::Vec2;
using kit::Hex;

namespace {

using namespace style;

// The track reaches 235 units to each side and the level discs begin at 320 - 55 = 265, which
// leaves 30 units between them on each side.
ProgressPanelV2* BuildProgressBar(engine::Scene& s, Transform* parent) {
    SceneObject* panel = kit::Ui(s, "ProgressPanelV2", parent, kTop, {0, -150}, {760, 110});
    auto* bar = panel->AddComponent<ProgressPanelV2>();
    Transform* t = panel->transform();
    kit::Panel(s, "Track", t, kCentre, {0, 0}, {470, 30}, Hex(0x323232, 0.35f), 15);
    bar->progressFiller = kit::Panel(s, "Filler", t, kCentre, {0, 0}, {470, 30}, Hex(0x5BA6F0), 15);
    // The filler has the track's exact size and place, so a partial horizontal fill covers the
    // matching share of the track.
    bar->progressFiller->fillMethod = engine::FillMethod::Horizontal;
    for (float x : {-320.0f, 320.0f})
        kit::Panel(s, "Disc", t, kCentre, {x, 0}, {110, 110}, kWhite, 55);
    bar->LevelFromOutput = kit::Label(s, "LevelFrom", t, kCentre, {-320, 0}, {110, 110}, 52, kInk);
    bar->LevelToOutput = kit::Label(s, "LevelTo", t, kCentre, {320, 0}, {110, 110}, 52, kInk);
    for (int k = 0; k < 3; ++k) {
        // All three markers start at the bar's centre; their places along the track are not set in
        // this function.
        engine::Image* marker = kit::Panel(s, "Checkpoint" + std::to_string(k), t, kCentre, {0, 0},
                                           {64, 64}, LevelCheckpoint::originalColor, 32);
        auto* cp = marker->gameObject()->AddComponent<LevelCheckpoint>();
        // A 52 unit filler inside the 64 unit marker leaves a rim of 6 units showing all round.
        cp->filler = kit::Panel(s, "Filler", marker->transform(), kCentre, {0, 0}, {52, 52},
                                LevelCheckpoint::finalColor, 26);
        cp->filler->fillMethod = engine::FillMethod::Radial360;
        cp->checkIcon =
            kit::Panel(s, "Check", marker->transform(), kCentre, {0, 0}, {100, 100}, kWhite, 0);
        kit::Tick(s, cp->checkIcon->transform(), 100, kInk);
        // Alpha 0 makes the icon's own plate invisible at the start, though the object stays
        // active.
        cp->checkIcon->color = {1, 1, 1, 0};
        // The list keeps creation order, so entry k is the marker named Checkpoint k.
        bar->levelCheckpoints.push_back(cp);
    }
    // Centred at 246 and 44 wide, it spans 224 to 268 and so bridges the gap between the track's
    // end at 235 and the disc's edge at 265.
    engine::Image* end = kit::Panel(s, "FinalCheckpoint", t, kCentre, {246, 0}, {44, 44},
                                    LevelCheckpoint::originalColor, 22);
    bar->finalLevelCheckpoint = end->gameObject()->AddComponent<FinalLevelCheckpoint>();
    return bar;
}

// The older indicator: kept hidden, its points still laid out each frame.
SceneObject* BuildOldProgress(engine::Scene& s, Transform* parent, LevelMgr* lm) {
    SceneObject* old = kit::Ui(s, "ProgressPanel", parent, kTop, {0, -420}, {500, 60});
    for (int i = 0; i < 4; ++i)
        lm->subLevelProgressPoints.push_back(kit::Panel(s, "Point" + std::to_string(i),
                                                        old->transform(), kCentre, {0, 0}, {40, 40},
                                                        kInk, 20)
                                                 ->gameObject());
    return old;
}

// Makes one advert offer, left inactive. The rim is the root object and carries both the button
// and the PlusLiveButton, so activating or hiding the root takes the face and its labels along.
// `continueButton` has to exist already, as the offer keeps the pointer.
PlusLiveButton* Offer(engine::Scene& s, const std::string& name, Transform* parent, Vec2 anchor,
                      Vec2 pos, const std::string& caption, SceneObject* continueButton) {
    // A bright rim that empties from the right in three seconds, wide enough
    // round the face (a band below it) to be seen running out.
    engine::Image* ring = kit::Panel(s, name, parent, anchor, pos, {590, 210}, kGold, 105);
    // With a 540 by 150 face raised by 12 inside a 590 by 210 rim, 25 units of rim show at each
    // side, 18 above and 42 below.
    ring->fillMethod = engine::FillMethod::Horizontal;
    SceneObject* o = ring->gameObject();
    o->AddComponent<engine::Button>();
    // The face covers most of the rim, so it must not catch the pointer itself; presses then go
    // through to the button on the rim.
    kit::Panel(s, "Face", o->transform(), kCentre, {0, 12}, {540, 150}, kOfferFace, 75)
        ->raycastTarget = false;
    kit::Label(s, "Ad", o->transform(), kCentre, {-190, 12}, {100, 100}, 46, kWhite, "AD");
    kit::Label(s, "Caption", o->transform(), kCentre, {50, 12}, {380, 150}, 64, kWhite, caption);
    auto* offer = o->AddComponent<PlusLiveButton>();
    offer->continueButton = continueButton;
    o->SetActive(false);
    return offer;
}

// Heights above the bottom edge of the stacked finish-menu buttons: clear of
// the advert banner (140 high) and of each other.
constexpr float kNewRunY = 240, kContinueY = 420, kOfferY = 640;

// Builds the start menu, which stays active as the first one shown. The corner buttons and the
// sound switch are later added as its children, so they hide together with it.
void BuildStartMenu(engine::Scene& s, GameInterface& ui, LevelMgr* lm) {
    ui.startMenu = kit::UiFill(s, "StartMenu", ui.gameView->transform());
    Transform* t = ui.startMenu->transform();
    lm->startMenuScoreOutput =
        OverWorld(kit::Label(s, "Score", t, kTop, {0, -350}, {800, 140}, 110, kWhite));
    OverWorld(kit::Label(s, "Hint", t, kBottom, {0, 230}, {1000, 100}, 52, kWhite,
                         "Circle your finger to turn the maze"));
    // The tapping fingertip travels from (200, -700) to (500, -500) of this
    // object: left of centre and high enough that all of it stays above the hint.
    ui.helperV1 = kit::Ui(s, "HelperV1", t, kBottom, {-350, 1050}, {10, 10});
    // The visible dot is a child of the small helper object, so moving the helper moves the dot.
    // It ignores the pointer so that it never takes a touch meant for the game.
    kit::Panel(s, "Fingertip", ui.helperV1->transform(), kCentre, {0, 0}, {110, 110},
               Hex(0xFFFFFF, 0.85f), 55)
        ->raycastTarget = false;
    ui.helperV2 = kit::Ui(s, "HelperHand", t, kCentre, {0, 0}, {1, 1});
    ui.helperV2->SetActive(false);
}

// The score has the same anchor, offset, size and font size as the one on the start menu, so the
// number does not jump when one menu replaces the other. A change to either has to be made in
// both.
void BuildGameMenu(engine::Scene& s, GameInterface& ui, LevelMgr* lm) {
    ui.gameMenu = kit::UiFill(s, "GameMenu", ui.gameView->transform());
    lm->gameMenuScoreOutput = OverWorld(
        kit::Label(s, "Score", ui.gameMenu->transform(), kTop, {0, -350}, {800, 140}, 110, kWhite));
    ui.gameMenu->SetActive(false);
}

// Makes either of the two ways out of a finish menu. Both are the same FinishButton type;
// `isContinue` picks the look and height and is also stored, so the button can tell which one it
// is.
FinishButton* Leave(engine::Scene& s, Transform* t, LevelMgr* lm, bool isContinue) {
    auto* b = isContinue ? Button<FinishButton>(s, "ContinueButton", t, kBottom, {0, kContinueY},
                                                {620, 170}, kGreen, "Continue", 80)
                         : Button<FinishButton>(s, "NewRunButton", t, kBottom, {0, kNewRunY},
                                                {420, 110}, kCorner, "New run", 54);
    b->isContinue = isContinue;
    b->levelMgr = lm;
    return b;
}

// Builds the card with its scores and the stack of buttons below it. Taking positions as centres,
// New run covers heights 185 to 295, Continue 335 to 505 and an offer 535 to 745, so resizing one
// of them means checking the gaps of 40 and 30 between them.
void BuildFinishMenu(engine::Scene& s, GameInterface& ui, LevelMgr* lm) {
    ui.finishMenu = kit::UiFill(s, "FinishMenu", ui.gameView->transform());
    Transform* t = ui.finishMenu->transform();
    engine::Image* card = kit::Panel(s, "Card", t, kCentre, {0, 330}, {860, 620}, kCard, 60);
    Transform* c = card->transform();
    kit::Label(s, "Header", c, kTop, {0, -95}, {800, 120}, 86, kInk, "Level complete!");
    lm->finishMenuScoreOutput = kit::Label(s, "Score", c, kCentre, {0, 20}, {800, 170}, 150, kBlue);
    lm->finishMenuBestScoreOutput =
        kit::Label(s, "Best", c, kBottom, {0, 110}, {800, 90}, 60, kInk);
    // The label grows to font size 230 and settles at 200: drawn at three
    // quarters, "+40 balls" stays on one line between the card and the offer.
    ui.additionalBallsOutput =
        kit::Label(s, "AddedBalls", t, kBottom, {0, 850}, {1300, 280}, 200, kOrange);
    // At three quarters the 1300 by 280 box covers 975 by 210 units; centred at 850 it starts at
    // 745, exactly where the offer ends.
    ui.additionalBallsOutput->transform()->SetLocalScale({0.75f, 0.75f, 1});
    OverWorld(ui.additionalBallsOutput);
    // Set after the OverWorld call so that this offset is the one that stands.
    ui.additionalBallsOutput->shadowOffset = {8, -8};
    ui.additionalBallsOutput->gameObject()->SetActive(false);
    // Made before the offers because both of them take a pointer to it.
    ui.continueButton = Leave(s, t, lm, true)->gameObject();
    Leave(s, t, lm, false);
    ui.addBallsButton =
        Offer(s, "AddBallsOffer", t, kBottom, {0, kOfferY}, "+10 balls", ui.continueButton);
    // Shares its place with the offer above, and both start inactive; shown together they would
    // lie on top of each other.
    ui.doubleBallsButton =
        Offer(s, "DoubleBallsOffer", t, kBottom, {0, kOfferY}, "+40 balls", ui.continueButton);
    ui.finishMenu->SetActive(false);
}

// The second finish menu, with an income line in place of the card. It writes to LevelMgr's
// separate alt outputs, so both menus can exist side by side, and it has a Continue button but no
// New run.
void BuildAltFinishMenu(engine::Scene& s, GameInterface& ui, LevelMgr* lm, UIMgr* uiMgr) {
    SceneObject* alt = kit::UiFill(s, "AltFinishMenu", ui.gameView->transform());
    Transform* t = alt->transform();
    lm->altFinishMenuScoreOutput =
        OverWorld(kit::Label(s, "Score", t, kCentre, {0, 400}, {800, 160}, 130, kWhite));
    lm->altFinishMenuBestScoreOutput =
        OverWorld(kit::Label(s, "Best", t, kCentre, {0, 280}, {800, 90}, 60, kWhite));
    uiMgr->incomeOutput =
        OverWorld(kit::Label(s, "Income", t, kCentre, {0, 120}, {800, 120}, 90, kGold));
    // The way on, hidden by the doubling offer while its advert plays.
    SceneObject* next = Leave(s, t, lm, true)->gameObject();
    uiMgr->plusLiveButton =
        Offer(s, "DoubleIncomeOffer", t, kBottom, {0, kOfferY}, "x2 income", next);
    uiMgr->altFinishMenu = alt;
    alt->SetActive(false);
}

// Builds the two messages that appear over play, both inactive at the start. They hang from the
// game view and not from a menu, so swapping menus does not hide them.
void BuildBanners(engine::Scene& s, GameInterface& ui, UIMgr* uiMgr) {
    Transform* t = ui.gameView->transform();
    SceneObject* perfect = kit::Ui(s, "PerfectContainer", t, kCentre, {0, -600}, {900, 300});
    uiMgr->perfectHeader = kit::Label(s, "Header", perfect->transform(), kCentre, {0, 60},
                                      {900, 160}, 140, kWhite, "PERFECT!");
    uiMgr->perfectAddScoreOutput =
        kit::Label(s, "Bonus", perfect->transform(), kCentre, {0, -80}, {900, 120}, 90, kWhite);
    // The container holds the header and the bonus, so one SetActive call shows or hides both.
    uiMgr->perfectContainer = perfect;
    perfect->SetActive(false);
    // Below the score and the level caption, clear of the corner buttons
    // while it swings about -30 degrees.
    uiMgr->bossLevelLabel = OverWorld(
        kit::Label(s, "BossLabel", t, kCentre, {0, 180}, {900, 200}, 115, kInk, "BOSS LEVEL"),
        true);
    uiMgr->bossLevelLabel->gameObject()->SetActive(false);
}

// Adds the buttons at the top corners of the start menu. The buttons are 120 high and the left
// column steps by 140, from -300 to -440, which leaves 20 units between neighbours.
void BuildCornerButtons(engine::Scene& s, GameInterface& ui, UIMgr* uiMgr) {
    Transform* t = ui.startMenu->transform();
    // The option button is what a player sees; pressing it swaps it for the
    // developer panel's button in the same place.
    auto* option = Button<SettingsOptionButton>(s, "SettingsOption", t, kTopRight, {-100, -300},
                                                {120, 120}, kCorner, "", 44);
    kit::Gear(s, option->transform(), 70, kWhite);
    option->uiMgr = uiMgr;
    uiMgr->settings1 = option->gameObject();
    auto* dev = Button<SettingsButton>(s, "SettingsDev", t, kTopRight, {-100, -300}, {120, 120},
                                       kCorner, "Dev", 44);
    dev->uiMgr = uiMgr;
    uiMgr->settings2 = dev->gameObject();
    // Both settings buttons sit at the same spot, so only one may be active at a time; the option
    // button is the one that starts visible.
    dev->gameObject()->SetActive(false);
    Button<GameCenterButton>(s, "Leaderboard", t, kTopLeft, {100, -300}, {120, 120}, kCorner, "Top",
                             44);
    Button<GDPROpenButton>(s, "Privacy", t, kTopLeft, {100, -440}, {120, 120}, kCorner, "Info", 40);
}

// Hangs from the game view, so it does not depend on which menu is open. At 360 with a height of
// 110 it covers 305 to 415: above the hint, which ends at 280, and below CameraFit's bottomRow of
// 425. Moving it up or making it taller means raising bottomRow too.
void BuildSkipButton(engine::Scene& s, GameInterface& ui) {
    // In the row between the hint and the maze, which CameraFit keeps clear.
    ui.skipLevelButton =
        Button<SkipLevelButton>(s, "SkipLevelButton", ui.gameView->transform(), {1, 0}, {-190, 360},
                                {300, 110}, kOfferFace, "Skip >", 60);
    ui.skipLevelButton->gameObject()->SetActive(false);
}

// A template is a name with a function that makes a fresh object on each call. The text is left
// empty and the object has no parent, so whoever takes one has to supply both.
engine::Template PopupTemplate() {
    return {"ScoreIncrement", [](engine::Scene& s) {
                SceneObject* o = kit::Ui(s, "ScoreIncrement", nullptr, kCentre, {0, 0}, {600, 200});
                auto* text = o->AddComponent<engine::Text>();
                text->color = kWhite;
                text->shadowColor = kTextShadow;
                o->AddComponent<ScoreIncrementOutput>();
                return o;
            }};
}

engine::Template PaperTemplate() {
    return {"Paper", [](engine::Scene& s) {
                SceneObject* o = kit::Ui(s, "Paper", nullptr, kCentre, {0, 0}, {34, 20});
                // Ignoring the pointer matters here, as scraps of paper cross the buttons and
                // would otherwise catch presses.
                o->AddComponent<engine::Image>()->raycastTarget = false;
                o->AddComponent<FinishAnimationPart>();
                return o;
            }};
}

// Builds the pools for the score numbers and the paper scraps. The holder sits at 1150 + 330 =
// 1480 above the bottom edge, so a number that starts 1150 lower appears at 330 and ends its rise
// of 400 at 730.
void BuildFeedback(engine::Scene& s, GameInterface& ui) {
    // Numbers start 1150 below this point: low on the screen, under the
    // maze where the balls drop out, and rise 400 units.
    SceneObject* holder = kit::Ui(s, "ScoreIncrementDisplay", ui.gameView->transform(), kBottom,
                                  {0, 1150 + 330}, {10, 10});
    // The pool below holds 2 * 41 = 82 objects; a shorter interval or a longer life for the
    // numbers calls for a larger pool.
    ui.popups = holder->AddComponent<ScoreIncrementDisplayMgr>();
    // One number and one notification may start every 0.025 s and each lives
    // a second: 41 of each can be alive at once.
    ui.popups->scoreIncrementPool =
        kit::MakePool(s, "ScoreIncrementPool", holder->transform(), PopupTemplate(), 82);
    // Hangs from the canvas and not from the game view, so hiding the game view does not cut the
    // celebration short.
    SceneObject* fx =
        kit::Ui(s, "FinishAnimation", ui.canvas->transform(), kCentre, {0, 0}, {10, 10});
    ui.celebration = fx->AddComponent<FinishAnimationMgr>();
    ui.celebration->finishAnimationParts =
        kit::MakePool(s, "PaperPool", fx->transform(), PaperTemplate(), 200);
}

}  // namespace

// Both managers are dereferenced without a check, so neither may be null. The order of the calls
// counts: each Build function reads fields of `ui` that an earlier step has set.
GameInterface BuildGameInterface(engine::Scene& s, LevelMgr* lm, UIMgr* uiMgr) {
    GameInterface ui;
    ui.canvas = s.CreateObject("GameCanvas");
    ui.canvas->AddComponent<engine::RectTransform>();
    ui.canvas->AddComponent<engine::Canvas>();
    ui.raycaster = ui.canvas->AddComponent<engine::GraphicRaycaster>();
    ui.gameView = kit::UiFill(s, "GameView", ui.canvas->transform());
    // Neither the game view nor the map view is switched off in this function; which one shows is
    // left to the code that receives them.
    ui.mapView = kit::UiFill(s, "MapView", ui.canvas->transform());
    ui.progressPanel = BuildProgressBar(s, ui.gameView->transform());
    lm->progressPanelV2 = ui.progressPanel;
    lm->progressPanel = BuildOldProgress(s, ui.gameView->transform(), lm);
    lm->levelOutput = OverWorld(kit::Label(s, "LevelCaption", ui.gameView->transform(), kTop,
                                           {0, -240}, {600, 70}, 48, kWhite));
    // Has to come before BuildCornerButtons, which uses `ui.startMenu` as the parent of its
    // buttons.
    BuildStartMenu(s, ui, lm);
    BuildGameMenu(s, ui, lm);
    BuildFinishMenu(s, ui, lm);
    BuildAltFinishMenu(s, ui, lm, uiMgr);
    BuildBanners(s, ui, uiMgr);
    BuildCornerButtons(s, ui, uiMgr);
    BuildSkipButton(s, ui);
    BuildFeedback(s, ui);
    // This menu, the skins menu and the bonus popup are only empty, inactive containers at this
    // point.
    ui.settingsMenu = kit::UiFill(s, "SettingsMenu", ui.canvas->transform());
    ui.settingsMenu->SetActive(false);
    // Unlike the settings menu and the bonus popup, this one is a child of the game view, so it
    // disappears whenever that view is hidden.
    ui.skinsMenu = kit::UiFill(s, "SkinsMenu", ui.gameView->transform());
    ui.skinsMenu->SetActive(false);
    ui.offlineBonusPopup = kit::UiFill(s, "OfflineBonusPopup", ui.canvas->transform());
    ui.offlineBonusPopup->SetActive(false);
    // Copied at the end, when all the views exist; a view created below this block would leave
    // UIMgr with an unset pointer.
    uiMgr->gameView = ui.gameView;
    uiMgr->mapView = ui.mapView;
    uiMgr->startMenu = ui.startMenu;
    uiMgr->gameMenu = ui.gameMenu;
    uiMgr->finishMenu = ui.finishMenu;
    uiMgr->settingsMenu = ui.settingsMenu;
    uiMgr->skinsMenu = ui.skinsMenu;
    uiMgr->offlineBonusPopup = ui.offlineBonusPopup;
    return ui;
}
