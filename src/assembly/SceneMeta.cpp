/*
 * Builds the widgets and scene objects of the meta features and wires them to the components that
 * run them. BuildMetaFeatures calls five builders in turn, which hang their widgets under
 * containers that GameInterface already holds or create root objects of their own. Pointers are
 * then stored in both directions: a feature gets the labels and buttons it updates, and its
 * buttons get the feature they act on. The income feature and the UI manager come ready through
 * MetaWiring, while the skins feature and the clouds handler are created here. Skins and clouds
 * are left as templates, whose lambdas can run long after the builders have returned.
 */
#include "assembly/SceneMeta.h"

#include "assembly/SceneKit.h"
#include "assembly/SceneStyle.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/InputField.h"
#include "game/GameSystem.h"
#include "progression/CloseSkinsMenuButton.h"
#include "progression/CohortOverrideNote.h"
#include "progression/IncrementalAddBallsButton.h"
#include "progression/IncrementalAddOfflineButton.h"
#include "progression/IncrementalFeature.h"
#include "progression/IncrementalOfflineCollectButton.h"
#include "progression/MapFeature.h"
#include "progression/SaveReplayButton.h"
#include "progression/SaveSettingsButton.h"
#include "progression/SkinNavButton.h"
#include "progression/SkinPictures.h"
#include "progression/SkinSingle.h"
#include "progression/SkinsFeature.h"
#include "progression/SkinsMenuButton.h"
#include "progression/StorageNote.h"
#include "progression/UseSkinButton.h"
#include "scenery/BackgroundLight.h"
#include "scenery/Cloud.h"
#include "scenery/CloudsHandler.h"
#include "ui/HelperV2Hand.h"
#include "ui/TouchIcon.h"
#include "ui/UIMgr.h"

using engine::SceneObject;
using engine::Transform;
using engine::Vec2;
using kit::Hex;

namespace {

using namespace style;

// Fills in an income feature that already exists, so w.income must not be null. It adds the
// balance label, two upgrade tiles and the popup for offline earnings, and the feature keeps
// pointers to the parts whose text or state changes.
void BuildIncome(engine::Scene& s, GameInterface& ui, const MetaWiring& w) {
    IncrementalFeature* f = w.income;
    f->uiMgr = w.uiMgr;
    f->gameMgr = w.gameMgr;
    f->levelMgr = w.levelMgr;
    // Above the progress bar, where no menu puts anything: wide enough for a
    // 16-digit balance.
    f->totalMoneyOutput =
        kit::Label(s, "Money", ui.gameView->transform(), kTop, {0, -48}, {760, 80}, 54, kGold);
    OverWorld(f->totalMoneyOutput);
    // Under the score, between the two columns of corner buttons: the maze
    // below is kept clear of this row (CameraFit).
    SceneObject* panel =
        kit::Ui(s, "IncrementalUpgrades", ui.startMenu->transform(), kTop, {0, -520}, {720, 150});
    f->incrementalUpgrades = panel;
    // Makes one upgrade tile. The last argument is a null pointer used only for its type: it picks
    // the component T for the button and is never dereferenced. T must have levelOutput, price and
    // incrementalFeature members.
    auto upgrade = [&](const char* name, float x, const char* title, auto* tag) {
        using T = std::remove_pointer_t<decltype(tag)>;
        // The caption is empty because three labels stand in for it. Stacked at 40, 2 and -38 with
        // heights 50, 36 and 46, they span 65 down to -61, inside the tile's 75 either way.
        auto* b =
            Button<T>(s, name, panel->transform(), kCentre, {x, 0}, {345, 150}, kDarkGreen, "");
        Transform* t = b->transform();
        kit::Label(s, "Title", t, kCentre, {0, 40}, {300, 50}, 38, kWhite, title);
        b->levelOutput = kit::Label(s, "Level", t, kCentre, {0, 2}, {300, 36}, 28, kWhite);
        b->price = kit::Label(s, "Price", t, kCentre, {0, -38}, {300, 46}, 40, kGold);
        b->incrementalFeature = f;
        // The feature keeps the engine's own Button from the same object, not the typed component,
        // so both upgrades can be held as one type.
        return b->gameObject()->template GetComponent<engine::Button>();
    };
    // Tiles 345 wide centred at -182 and 182 leave a gap of 19 between them and reach 354.5 to
    // each side, just within the 720 wide panel. A wider tile needs new offsets.
    f->addBallsButton = upgrade("AddBallsUpgrade", -182, "+10 balls",
                                static_cast<IncrementalAddBallsButton*>(nullptr));
    f->addOfflineButton = upgrade("OfflineUpgrade", 182, "Offline income",
                                  static_cast<IncrementalAddOfflineButton*>(nullptr));
    Transform* popup = ui.offlineBonusPopup->transform();
    Shade(s, popup, 0.45f);
    // Narrow enough to leave the cross-promotion tile on the right edge clear.
    engine::Image* card = kit::Panel(s, "Card", popup, kCentre, {0, -40}, {680, 620}, kCard, 60);
    kit::Label(s, "Header", card->transform(), kTop, {0, -100}, {620, 110}, 60, kInk,
               "While you were away");
    f->offlineBonusOutput =
        kit::Label(s, "Amount", card->transform(), kCentre, {0, 20}, {620, 160}, 110, kDarkGreen);
    auto* collect = Button<IncrementalOfflineCollectButton>(
        s, "Collect", card->transform(), kBottom, {0, 120}, {480, 150}, kGreen, "Collect", 70);
    collect->incrementalFeature = f;
}

void BuildSkins(engine::Scene& s, GameInterface& ui, const MetaWiring& w) {
    // On an object that is always active: the feature shows the menu button at start.
    auto* f = s.CreateObject("SkinsFeature")->AddComponent<SkinsFeature>();
    // The two lists run in parallel: the texture at an index unlocks at the level stored under the
    // same index. Push to both or to neither.
    for (const auto& p : skins::MakeSkinPictures()) {
        f->skins.push_back(p.texture);
        f->levelForSkin.push_back(p.unlockLevel);
    }
    f->uiMgr = w.uiMgr;
    // The backdrop's own material instance, the one it draws with.
    auto* backdrop = w.background->GetComponent<engine::MeshRenderer>();
    // Called for its effect, with the result dropped: it gives the renderer its own material,
    // which sharedMaterial then returns. Without this call first, the feature could hold a
    // material that other objects also use.
    backdrop->material();
    f->backgroundMaterial = backdrop->sharedMaterial();
    auto* open = Button<SkinsMenuButton>(s, "SkinsMenuButton", ui.startMenu->transform(), kTopRight,
                                         {-100, -440}, {120, 120}, kCorner, "Skins", 36);
    open->skinsFeature = f;
    f->skinsMenuButton = open->gameObject();
    Transform* menu = ui.skinsMenu->transform();
    Shade(s, menu, 0.55f);
    // Below the dimmed score and level caption, above the carousel, on a
    // plate of its own over whatever the start menu has there.
    engine::Image* plate =
        kit::Panel(s, "HeaderPlate", menu, kTop, {0, -490}, {640, 120}, Hex(0x2A2A3A), 60);
    plate->raycastTarget = false;
    kit::Label(s, "Header", plate->transform(), kCentre, {0, 0}, {600, 110}, 76, kWhite,
               "Backgrounds");
    // A window that clips the list inside it, so skins beside the current one are cut off at its
    // edges. A skin is 780 high, the list 790 and the window 800, so nothing is trimmed from top
    // or bottom.
    SceneObject* viewport = kit::Ui(s, "Viewport", menu, kCentre, {0, 0}, {1080, 800});
    viewport->GetComponent<engine::RectTransform>()->clipsChildren = true;
    f->skinsListContainer =
        kit::Ui(s, "SkinsList", viewport->transform(), kCentre, {0, 0}, {1000, 790});
    // Recipe for one carousel entry. The lambda captures nothing, so it stays valid after this
    // function ends. The object starts without a parent, and whoever creates it has to place it in
    // the list.
    f->baseSkin = {"Skin", [](engine::Scene& sc) {
                       SceneObject* o = kit::Ui(sc, "Skin", nullptr, kCentre, {0, 0}, {440, 780});
                       auto* img = o->AddComponent<engine::Image>();
                       img->cornerRadius = 40;
                       img->raycastTarget = false;
                       o->AddComponent<SkinSingle>()->skin = img;
                       return o;
                   }};
    // Both arrows carry the same component type and differ only in isNext, which is set on the
    // right one alone.
    auto* prev =
        Button<SkinNavButton>(s, "Prev", menu, kCentre, {-400, 0}, {130, 130}, kBlue, "<", 80);
    prev->skinsFeature = f;
    auto* next =
        Button<SkinNavButton>(s, "Next", menu, kCentre, {400, 0}, {130, 130}, kBlue, ">", 80);
    next->isNext = true;
    next->skinsFeature = f;
    f->prevButton = prev->gameObject();
    f->nextButton = next->gameObject();
    auto* use =
        Button<UseSkinButton>(s, "Use", menu, kBottom, {0, 420}, {520, 150}, kGreen, "Use", 70);
    use->skinsFeature = f;
    f->useSkinButton = use->gameObject();
    // The Use button, this grey plate and the Selected label share one spot 420 above the bottom
    // edge. They are alternatives for the shown skin, so the feature holds a pointer to each and
    // should show one at a time.
    engine::Image* locked =
        kit::Panel(s, "Locked", menu, kBottom, {0, 420}, {620, 150}, Hex(0x808080), 75);
    f->disabledButton = locked->gameObject();
    f->requirementText =
        kit::Label(s, "Requirement", locked->transform(), kCentre, {0, 0}, {600, 140}, 50, kWhite);
    // The font has no tick glyph: the caption and a drawn tick beside it.
    f->selectedSkin =
        kit::Label(s, "Selected", menu, kBottom, {-40, 420}, {420, 150}, 60, kWhite, "Selected");
    // A child of the label, so it is shown and hidden with it. Its centre lies 190 right of a
    // label that sits 40 left of the middle, which puts the tick at 150 on the menu.
    SceneObject* tick =
        kit::Ui(s, "SelectedTick", f->selectedSkin->transform(), kCentre, {190, 4}, {70, 70});
    kit::Tick(s, tick->transform(), 70, kWhite);
    auto* close = Button<CloseSkinsMenuButton>(s, "Close", menu, kBottom, {0, 230}, {360, 120},
                                               Hex(0x3A3A4E), "Close", 56);
    close->skinsFeature = f;
}

// A caption over its input field.
SceneObject* Field(engine::Scene& s, Transform* parent, const std::string& name, float y,
                   const std::string& caption, engine::InputField::ContentType type,
                   float height = 90, float font = 44) {
    kit::Label(s, name + "Caption", parent, kTop, {0, y}, {600, 56}, 38, kInk, caption)->alignment =
        engine::TextAlign::MiddleLeft;
    // The caption is 56 high, so 36 below its centre leaves a gap of 8. For y = -160 and height 90
    // the box runs from -196 to -286, with its centre at -241.
    const float top = y - 36;
    engine::Image* box =
        kit::Panel(s, name, parent, kTop, {0, top - height / 2}, {600, height}, kField, 20);
    auto* field = box->gameObject()->AddComponent<engine::InputField>();
    field->textComponent =
        kit::Label(s, "Text", box->transform(), kCentre, {0, 0}, {570, height - 10}, font, kInk);
    field->textComponent->alignment = engine::TextAlign::MiddleLeft;
    field->contentType = type;
    return box->gameObject();
}

// Lays out the card from the top edge down, except for Save, which hangs from the bottom. With the
// card 1340 high, Save starts at -1175 and the replay button ends at -1155, so only 20 units are
// free. A new row needs a taller card.
void BuildSettingsPanel(engine::Scene& s, GameInterface& ui, const MetaWiring& w) {
    Transform* menu = ui.settingsMenu->transform();
    Shade(s, menu, 0.5f);
    // Narrow enough to leave the cross-promotion tile on the right edge clear.
    engine::Image* card = kit::Panel(s, "Card", menu, kCentre, {0, 20}, {680, 1340}, kCard, 50);
    Transform* c = card->transform();
    kit::Label(s, "Header", c, kTop, {0, -75}, {620, 90}, 50, kInk, "Developer settings");
    using CT = engine::InputField::ContentType;
    auto* save =
        Button<SaveSettingsButton>(s, "Save", c, kBottom, {0, 100}, {480, 130}, kBlue, "Save", 64);
    save->levelInput = Field(s, c, "LevelInput", -160, "Level", CT::IntegerNumber);
    save->maxLevelInput = Field(s, c, "MaxLevelInput", -310, "Passed level", CT::IntegerNumber);
    // Three lines: a long cohort text wraps inside its field.
    save->settingInput = Field(s, c, "CohortInput", -460, "Cohort", CT::Standard, 180, 30);
    save->moneyInput = Field(s, c, "MoneyInput", -700, "Money", CT::IntegerNumber);
    save->levelMgr = w.levelMgr;
    // The UI manager gets the button only here, so it must be non-null and must not rely on this
    // pointer before the panel is built.
    w.uiMgr->saveSettingsButton = save;
    auto* note = card->gameObject()->AddComponent<CohortOverrideNote>();
    // The note ends at x = 120, exactly where the Clear button begins, so neither can grow
    // sideways without moving the other.
    note->note = kit::Label(s, "CohortNote", c, kTop, {-90, -900}, {420, 110}, 30, kInk);
    note->note->alignment = engine::TextAlign::MiddleLeft;
    note->clearButton = kit::ButtonObject(s, "ClearCohort", c, kTop, {210, -900}, {180, 90},
                                          Hex(0xE05555), "Clear", 40);
    auto* storage = card->gameObject()->AddComponent<StorageNote>();
    storage->note = kit::Label(s, "StorageNote", c, kTop, {0, -1005}, {620, 80}, 26, kInk);
    kit::ButtonObject(s, "SaveReplay", c, kTop, {0, -1110}, {300, 90}, kBlue, "Save replay", 40)
        ->AddComponent<SaveReplayButton>();
}

void BuildScenery(engine::Scene& s, const SceneAssets& a, const MetaWiring& w) {
    // The sweep turns a light of its own: on the main light it would undo the
    // angle each style sets. The renderer takes it as its second light, made
    // after the main one: on the whole scene, and as a glow on the backdrop.
    SceneObject* sweep = kit::Object(s, "Background Light");
    auto* sweepLight = sweep->AddComponent<engine::Light>();
    sweepLight->intensity = 0.35f;
    sweepLight->shadows = false;
    sweep->AddComponent<BackgroundLight>();
    SceneObject* holder = s.CreateObject("Clouds");
    // Kept inactive while the handler is added and its fields are filled, so that it first becomes
    // active with its material, game system and cloud template in place. Set any new field before
    // the SetActive(true) at the end.
    holder->SetActive(false);
    auto* clouds = holder->AddComponent<CloudsHandler>();
    // One material serves the handler and the puffs of every cloud made from the template, so a
    // colour change made through any of them shows on all.
    auto material = kit::Lit("Cloud", {1, 1, 1, 1}, 0.05f);
    material->SetColor("_SColor", {1, 1, 1, 1});
    clouds->cloudMaterial = material;
    clouds->gameSystem = w.system;
    clouds->mapMazeColor = &MapFeature::mazeColor;
    // Copied out of the assets so that the lambda holds the mesh itself and not a reference to a
    // parameter that may be gone when a cloud is made.
    auto puff = a.sphere;
    clouds->cloudBase = {"Cloud", [puff, material](engine::Scene& sc) {
                             SceneObject* o = sc.CreateObject("Cloud");
                             auto* cloud = o->AddComponent<Cloud>();
                             cloud->puffMesh = puff;
                             cloud->puffMaterial = material;
                             return o;
                         }};
    holder->SetActive(true);
}

void BuildHints(engine::Scene& s, GameInterface& ui) {
    // The circling arrows of the first hint bounce like a finger's tap.
    Transform* v1 = ui.helperV1->transform();
    // The first hint may have no children, and then it simply gets no bounce.
    if (v1->childCount() > 0) v1->GetChild(0)->gameObject()->AddComponent<TouchIcon>();
    SceneObject* hand =
        kit::Ui(s, "Hand", ui.helperV2->transform(), kCentre, {0, -300}, {220, 220});
    // A fingertip with a soft halo, circling like a finger would.
    kit::Panel(s, "Halo", hand->transform(), kCentre, {0, 0}, {200, 200}, Hex(0xFFFFFF, 0.35f), 100)
        ->raycastTarget = false;
    kit::Panel(s, "Tip", hand->transform(), kCentre, {0, 0}, {110, 110}, Hex(0xFFFFFF, 0.95f), 55)
        ->raycastTarget = false;
    hand->AddComponent<HelperV2Hand>();
}

}  // namespace

// Expects income, uiMgr and background to be set, the last with a MeshRenderer, since they are
// dereferenced unchecked. The level map is not part of this call; BuildLevelMap makes it.
void BuildMetaFeatures(engine::Scene& s, const SceneAssets& a, GameInterface& ui,
                       const MetaWiring& w) {
    BuildIncome(s, ui, w);
    BuildSkins(s, ui, w);
    BuildSettingsPanel(s, ui, w);
    BuildScenery(s, a, w);
    BuildHints(s, ui);
}
