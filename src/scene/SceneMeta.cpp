/*
 * Builds the income upgrades with their offline popup, the backgrounds menu, the developer
 * settings panel, the clouds and moving light, and the two hints. BuildMetaFeatures runs one
 * builder for each of these groups. The interface builders hang their widgets under roots that
 * GameInterface already holds, and join the parts by raw pointers: a feature gets the labels and
 * buttons it works on, and a button gets its feature or manager. The roots in ui and the objects
 * in w must therefore exist before the call.
 */
#include "scene/SceneMeta.h"

#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/InputField.h"
#include "game/GameSystem.h"
#include "meta/CloseSkinsMenuButton.h"
#include "meta/IncrementalAddBallsButton.h"
#include "meta/IncrementalAddOfflineButton.h"
#include "meta/IncrementalFeature.h"
#include "meta/IncrementalOfflineCollectButton.h"
#include "meta/MapFeature.h"
#include "meta/SaveSettingsButton.h"
#include "meta/SkinNavButton.h"
#include "meta/SkinPictures.h"
#include "meta/SkinSingle.h"
#include "meta/SkinsFeature.h"
#include "meta/SkinsMenuButton.h"
#include "meta/UseSkinButton.h"
#include "scene/SceneKit.h"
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

// Anchors are shares of the parent's width and height. From kTop a negative y goes down into the
// parent, and from kBottom a positive y goes up into it.
constexpr Vec2 kCentre{0.5f, 0.5f}, kTop{0.5f, 1}, kBottom{0.5f, 0};
const engine::Rgba kInk = Hex(0x3C3C3C);
const engine::Rgba kWhite{1, 1, 1, 1};
const engine::Rgba kCard = Hex(0xFFFFFF, 0.95f);

// Returns the added T, not the object, so that callers can set its fields at once. The engine's
// Button sits on the same object and is reached through gameObject().
template <class T>
T* ButtonWith(engine::Scene& s, const std::string& name, Transform* parent, Vec2 anchor, Vec2 pos,
              Vec2 size, engine::Rgba color, const std::string& caption, float font = 60) {
    return kit::ButtonObject(s, name, parent, anchor, pos, size, color, caption, font)
        ->AddComponent<T>();
}

void BuildIncome(engine::Scene& s, GameInterface& ui, const MetaWiring& w) {
    // The income feature already exists and is only filled in here, unlike the skins feature,
    // which BuildSkins creates itself.
    IncrementalFeature* f = w.income;
    f->uiMgr = w.uiMgr;
    f->gameMgr = w.gameMgr;
    f->levelMgr = w.levelMgr;
    f->totalMoneyOutput = kit::Label(s, "Money", ui.gameView->transform(), {1, 1}, {-200, -560},
                                     {360, 90}, 64, Hex(0xFFE066));
    SceneObject* panel = kit::Ui(s, "IncrementalUpgrades", ui.startMenu->transform(), kBottom,
                                 {0, 640}, {1000, 220});
    f->incrementalUpgrades = panel;
    // The last argument is a typed null pointer that is never read: it only carries the button
    // class into the lambda, where T is that class without the pointer. Each class passed must
    // have the fields levelOutput, price and incrementalFeature. With x at -250 and 250 and a
    // width of 460, the two buttons leave a gap of 40 between them.
    auto upgrade = [&](const char* name, float x, const char* title, auto* tag) {
        using T = std::remove_pointer_t<decltype(tag)>;
        // The caption is empty because three labels of the button's own, for title, level and
        // price, take its place.
        auto* b = ButtonWith<T>(s, name, panel->transform(), kCentre, {x, 0}, {460, 200},
                                Hex(0x2F9E5A), "");
        Transform* t = b->transform();
        kit::Label(s, "Title", t, kCentre, {0, 50}, {440, 70}, 48, kWhite, title);
        b->levelOutput =
            kit::Label(s, "Level", t, kCentre, {0, -5}, {440, 50}, 36, Hex(0xFFFFFF, 0.85f));
        b->price = kit::Label(s, "Price", t, kCentre, {0, -55}, {440, 60}, 46, Hex(0xFFE066));
        b->incrementalFeature = f;
        // The word template is needed because the type of b depends on the lambda's parameter;
        // without it the angle brackets would be read as comparisons.
        return b->gameObject()->template GetComponent<engine::Button>();
    };
    f->addBallsButton = upgrade("AddBallsUpgrade", -250, "+10 balls",
                                static_cast<IncrementalAddBallsButton*>(nullptr));
    f->addOfflineButton = upgrade("OfflineUpgrade", 250, "Offline income",
                                  static_cast<IncrementalAddOfflineButton*>(nullptr));
    Transform* popup = ui.offlineBonusPopup->transform();
    // The shade is larger than the card and is made before it, so that the card comes later among
    // the popup's children and lies on top.
    kit::Panel(s, "Shade", popup, kCentre, {0, 0}, {1080, 3000}, Hex(0x000000, 0.45f));
    engine::Image* card = kit::Panel(s, "Card", popup, kCentre, {0, 0}, {860, 620}, kCard, 60);
    kit::Label(s, "Header", card->transform(), kTop, {0, -100}, {800, 110}, 72, kInk,
               "While you were away");
    f->offlineBonusOutput = kit::Label(s, "Amount", card->transform(), kCentre, {0, 20}, {800, 160},
                                       130, Hex(0x2F9E5A));
    auto* collect = ButtonWith<IncrementalOfflineCollectButton>(s, "Collect", card->transform(),
                                                                kBottom, {0, 120}, {480, 150},
                                                                Hex(0x35C46A), "Collect", 70);
    collect->incrementalFeature = f;
}

void BuildSkins(engine::Scene& s, GameInterface& ui, const MetaWiring& w) {
    // On an object that is always active: the feature shows the menu button at start.
    auto* f = s.CreateObject("SkinsFeature")->AddComponent<SkinsFeature>();
    // The two lists run in parallel: entry i of levelForSkin is the unlock level of entry i of
    // skins, so both must grow together.
    for (const auto& p : skins::MakeSkinPictures()) {
        f->skins.push_back(p.texture);
        f->levelForSkin.push_back(p.unlockLevel);
    }
    f->uiMgr = w.uiMgr;
    // The backdrop's own material instance, the one it draws with.
    auto* backdrop = w.background->GetComponent<engine::MeshRenderer>();
    // Called only for its effect, with the result dropped. It has to come before sharedMaterial(),
    // so that the pointer handed to the feature is the backdrop's own instance and a new
    // background does not show on other objects. The background object must carry a MeshRenderer,
    // as the pointer is used unchecked.
    backdrop->material();
    f->backgroundMaterial = backdrop->sharedMaterial();
    auto* open =
        ButtonWith<SkinsMenuButton>(s, "SkinsMenuButton", ui.startMenu->transform(), {1, 1},
                                    {-100, -580}, {120, 120}, Hex(0x000000, 0.25f), "Skins", 36);
    open->skinsFeature = f;
    f->skinsMenuButton = open->gameObject();
    Transform* menu = ui.skinsMenu->transform();
    kit::Panel(s, "Shade", menu, kCentre, {0, 0}, {1080, 3000}, Hex(0x000000, 0.55f));
    kit::Label(s, "Header", menu, kTop, {0, -260}, {900, 120}, 86, kWhite, "Backgrounds");
    SceneObject* viewport = kit::Ui(s, "Viewport", menu, kCentre, {0, 80}, {1080, 900});
    // Cuts off whatever part of the list's pictures lies outside the 1080 by 900 window.
    viewport->GetComponent<engine::RectTransform>()->clipsChildren = true;
    f->skinsListContainer =
        kit::Ui(s, "SkinsList", viewport->transform(), kCentre, {0, 0}, {1000, 880});
    // A template is a name and a function that builds a fresh object in the scene it is given. The
    // lambda captures nothing, so it can be run long after this builder has returned. The object
    // is made without a parent, and whoever makes a copy has to place it. At 860 high, a picture
    // fits the 880 of the list.
    f->baseSkin = {"Skin", [](engine::Scene& sc) {
                       SceneObject* o = kit::Ui(sc, "Skin", nullptr, kCentre, {0, 0}, {560, 860});
                       auto* img = o->AddComponent<engine::Image>();
                       img->cornerRadius = 40;
                       o->AddComponent<SkinSingle>()->skin = img;
                       return o;
                   }};
    auto* prev = ButtonWith<SkinNavButton>(s, "Prev", menu, kCentre, {-430, 80}, {130, 130},
                                           Hex(0x3D8BFF), "<", 80);
    prev->skinsFeature = f;
    auto* next = ButtonWith<SkinNavButton>(s, "Next", menu, kCentre, {430, 80}, {130, 130},
                                           Hex(0x3D8BFF), ">", 80);
    // Both arrows are of the same class and only this field tells them apart; the Prev button
    // keeps the default.
    next->isNext = true;
    next->skinsFeature = f;
    f->prevButton = prev->gameObject();
    f->nextButton = next->gameObject();
    // The Use button, the Locked panel and the Selected label share one spot, 420 above the bottom
    // edge. The feature holds a pointer to each, and they would cover one another if shown
    // together.
    auto* use = ButtonWith<UseSkinButton>(s, "Use", menu, kBottom, {0, 420}, {520, 150},
                                          Hex(0x35C46A), "Use", 70);
    use->skinsFeature = f;
    f->useSkinButton = use->gameObject();
    engine::Image* locked =
        kit::Panel(s, "Locked", menu, kBottom, {0, 420}, {620, 150}, Hex(0x808080), 75);
    // Whatever the field's name says, this is a plain panel: it gets no Button component.
    f->disabledButton = locked->gameObject();
    f->requirementText =
        kit::Label(s, "Requirement", locked->transform(), kCentre, {0, 0}, {600, 140}, 50, kWhite);
    f->selectedSkin =
        kit::Label(s, "Selected", menu, kBottom, {0, 420}, {620, 150}, 60, kWhite, "Selected ✓");
    auto* close = ButtonWith<CloseSkinsMenuButton>(s, "Close", menu, kBottom, {0, 230}, {360, 120},
                                                   Hex(0x000000, 0.35f), "Close", 56);
    close->skinsFeature = f;
}

// Makes one row of the settings card: a caption on the left and an input box on the right, both at
// y from the card's top edge, so a lower row has a more negative y. The object returned is the
// box, which carries the InputField itself, while the text it edits is on a child.
SceneObject* Field(engine::Scene& s, Transform* parent, const std::string& name, float y,
                   const std::string& caption, engine::InputField::ContentType type) {
    kit::Label(s, name + "Caption", parent, kTop, {-230, y}, {400, 90}, 46, kInk, caption)
        ->alignment = engine::TextAlign::MiddleLeft;
    engine::Image* box = kit::Panel(s, name, parent, kTop, {160, y}, {560, 100}, Hex(0xF0F0F4), 20);
    auto* field = box->gameObject()->AddComponent<engine::InputField>();
    // The field needs a text to write into, and the label starts out empty.
    field->textComponent =
        kit::Label(s, "Text", box->transform(), kCentre, {0, 0}, {520, 90}, 46, kInk);
    field->textComponent->alignment = engine::TextAlign::MiddleLeft;
    field->contentType = type;
    return box->gameObject();
}

void BuildSettingsPanel(engine::Scene& s, GameInterface& ui, const MetaWiring& w) {
    Transform* menu = ui.settingsMenu->transform();
    kit::Panel(s, "Shade", menu, kCentre, {0, 0}, {1080, 3000}, Hex(0x000000, 0.5f));
    engine::Image* card = kit::Panel(s, "Card", menu, kCentre, {0, 60}, {980, 960}, kCard, 50);
    Transform* c = card->transform();
    kit::Label(s, "Header", c, kTop, {0, -90}, {900, 110}, 70, kInk, "Developer settings");
    using CT = engine::InputField::ContentType;
    auto* save = ButtonWith<SaveSettingsButton>(s, "Save", c, kBottom, {0, 120}, {480, 150},
                                                Hex(0x3D8BFF), "Save", 70);
    // The rows are 130 apart. The last box ends 700 below the card's top, and the Save button
    // starts at 765 (960 - 120 - 75), so a further row needs a taller card.
    save->levelInput = Field(s, c, "LevelInput", -260, "Level", CT::IntegerNumber);
    save->maxLevelInput = Field(s, c, "MaxLevelInput", -390, "Passed level", CT::IntegerNumber);
    // The cohort is free text, so this field takes any characters where the other three take whole
    // numbers.
    save->settingInput = Field(s, c, "CohortInput", -520, "Cohort", CT::Standard);
    save->moneyInput = Field(s, c, "MoneyInput", -650, "Money", CT::IntegerNumber);
    save->levelMgr = w.levelMgr;
    w.uiMgr->saveSettingsButton = save;
}

void BuildScenery(engine::Scene& s, const SceneAssets& a, const MetaWiring& w) {
    w.light->gameObject()->AddComponent<BackgroundLight>();
    SceneObject* holder = s.CreateObject("Clouds");
    // Switched off while it is being set up: CloudsHandler::Awake makes the clouds from cloudBase
    // straight away, so it must not run before the fields below are filled. Switching the object
    // on at the end lets it run.
    holder->SetActive(false);
    auto* clouds = holder->AddComponent<CloudsHandler>();
    auto material = kit::Lit("Cloud", {1, 1, 1, 1}, 0.05f);
    // This is the property that CloudsHandler::Update overwrites each frame; white is only the
    // value before the first one.
    material->SetColor("_SColor", {1, 1, 1, 1});
    clouds->cloudMaterial = material;
    clouds->gameSystem = w.system;
    // The address of a static member, so the handler reads the colour of the moment and not a copy
    // taken here.
    clouds->mapMazeColor = &MapFeature::mazeColor;
    // Copied into a local so that the lambda below holds its own share of the mesh and does not
    // depend on the assets struct, which may be gone when a cloud is made.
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
    // Only the first child bounces, and a hint without children is left as it is.
    if (v1->childCount() > 0) v1->GetChild(0)->gameObject()->AddComponent<TouchIcon>();
    SceneObject* hand =
        kit::Ui(s, "Hand", ui.helperV2->transform(), kCentre, {0, -300}, {220, 220});
    // A fingertip with a soft halo, circling like a finger would.
    kit::Panel(s, "Halo", hand->transform(), kCentre, {0, 0}, {200, 200}, Hex(0xFFFFFF, 0.35f), 100)
        ->raycastTarget = false;
    // The radius is half the side in both panels, 55 of 110 and 100 of 200, which makes them
    // circles. Neither takes pointer hits, so a touch on the hint reaches what lies beneath.
    kit::Panel(s, "Tip", hand->transform(), kCentre, {0, 0}, {110, 110}, Hex(0xFFFFFF, 0.95f), 55)
        ->raycastTarget = false;
    hand->AddComponent<HelperV2Hand>();
}

}  // namespace

// The income feature, the interface manager, the background and the light in w are used without a
// null check, so they have to be set by now.
void BuildMetaFeatures(engine::Scene& s, const SceneAssets& a, GameInterface& ui,
                       const MetaWiring& w) {
    BuildIncome(s, ui, w);
    BuildSkins(s, ui, w);
    BuildSettingsPanel(s, ui, w);
    BuildScenery(s, a, w);
    BuildHints(s, ui);
}
