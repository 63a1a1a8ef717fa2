/*
 * Exercises the skin chooser through a scene wired by hand: preferences are set, frames run,
 * buttons clicked, and the menu, strip and background then read back. SkinsRig only wires the
 * objects; the feature reads the stored choice and builds its slots in the first frame, so a test
 * writes its preferences between the constructor and that frame. Button states are refreshed by a
 * frame too, which is why a Frame call stands between a click and a look at Buttons. The last test
 * needs no rig and checks the generated pictures themselves.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

#include "engine/platform/Preferences.h"
#include "engine/platform/PublisherService.h"
#include "engine/platform/SeededRandom.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "progression/CloseSkinsMenuButton.h"
#include "progression/SkinNavButton.h"
#include "progression/SkinPictures.h"
#include "progression/SkinSingle.h"
#include "progression/SkinsFeature.h"
#include "progression/SkinsMenuButton.h"
#include "progression/UseSkinButton.h"
#include "support/UiRig.h"

using namespace engine;

namespace {

// The id goes into the name and the red byte, but the tests tell skins apart by pointer, as when
// Background() is compared with skins[2].
std::shared_ptr<Texture> TinyTexture(int id) {
    auto t = std::make_shared<Texture>();
    t->name = "skin" + std::to_string(id);
    t->width = t->height = 1;
    t->pixels = {static_cast<std::uint8_t>(id), 0, 0, 255};
    return t;
}

// T must be a component with a skinsFeature member. The Button placed on the same object is the
// one SkinsRig::Click looks up.
template <class T>
T* ButtonObject(Scene& scene, const char* name, SkinsFeature* feature) {
    SceneObject* o = scene.CreateObject(name);
    o->AddComponent<Button>();
    T* b = o->AddComponent<T>();
    b->skinsFeature = feature;
    return b;
}

// The feature wired as the scene wires it, with one tiny texture per entry
// of levels (the level to pass for each skin).
struct SkinsRig {
    // The preference store is opened here and closed by the destructor, so two rigs must not
    // overlap; a test that needs two gives each its own block.
    SkinsRig(std::vector<int> levels, std::optional<std::string> cohort = "BSkins") {
        Preferences::Open(":memory:");
        PublisherService::ResetForTests(cohort);
        // Hidden from the start, so that an open menu can only come from the feature.
        ui.ui->skinsMenu->SetActive(false);
        feature = scene.CreateObject("Skins")->AddComponent<SkinsFeature>();
        for (size_t i = 0; i < levels.size(); ++i)
            feature->skins.push_back(TinyTexture(static_cast<int>(i)));
        // Moved only now, because the loop above still needs the number of levels.
        feature->levelForSkin = std::move(levels);
        feature->uiMgr = ui.ui;
        feature->backgroundMaterial = std::make_shared<Material>();
        // A texture that is not among the skins. Seeing skin 0 or no picture later proves that the
        // feature replaced it and did not merely leave it alone.
        feature->backgroundMaterial->SetTexture("_MainTex", TinyTexture(99));
        feature->skinsListContainer = scene.CreateObject("Strip", ui.ui->skinsMenu->transform());
        feature->skinsListContainer->AddComponent<RectTransform>();
        // A slot is described by a name and a function that builds one, so the feature can make as
        // many as it has skins. Each needs a SkinSingle whose skin image is set, as the tests read
        // both through renderedSkins.
        feature->baseSkin = {"Skin", [](Scene& s) {
                                 SceneObject* o = s.CreateObject("Skin");
                                 o->AddComponent<RectTransform>();
                                 auto* single = o->AddComponent<SkinSingle>();
                                 single->skin = o->AddComponent<Image>();
                                 return o;
                             }};
        feature->skinsMenuButton =
            ButtonObject<SkinsMenuButton>(scene, "Open", feature)->gameObject();
        prev = ButtonObject<SkinNavButton>(scene, "Prev", feature);
        next = ButtonObject<SkinNavButton>(scene, "Next", feature);
        next->isNext = true;
        feature->prevButton = prev->gameObject();
        feature->nextButton = next->gameObject();
        feature->useSkinButton = ButtonObject<UseSkinButton>(scene, "Use", feature)->gameObject();
        close = ButtonObject<CloseSkinsMenuButton>(scene, "Close", feature);
        feature->disabledButton = scene.CreateObject("Locked");
        feature->requirementText =
            scene.CreateObject("Requirement", feature->disabledButton->transform())
                ->AddComponent<Text>();
        feature->selectedSkin = scene.CreateObject("Selected")->AddComponent<Text>();
    }
    // Runs before the members are destroyed, so the scene is torn down with the store already
    // closed.
    ~SkinsRig() { Preferences::Close(); }

    void Frame(float dt = 0.02f) { scene.Frame(dt); }
    static void Click(Component* c) { c->gameObject()->GetComponent<Button>()->Click(); }
    std::shared_ptr<Texture> Background() const {
        return feature->backgroundMaterial->GetTexture("_MainTex");
    }
    float StripX() const { return feature->skinsListContainer->transform()->localPosition().x; }
    bool MenuOpen() const { return ui.ui->skinsMenu->activeSelf(); }
    // Which of selected label, apply button and greyed button show.
    std::vector<bool> Buttons() const {
        return {feature->selectedSkin->gameObject()->activeSelf(),
                feature->useSkinButton->activeSelf(), feature->disabledButton->activeSelf()};
    }

    // Must stay declared ahead of ui, which is built from it: members are initialised in the order
    // of declaration and destroyed in reverse.
    Scene scene;
    testing_support::UiRig ui{scene};
    SkinsFeature* feature = nullptr;
    SkinNavButton* prev = nullptr;
    SkinNavButton* next = nullptr;
    CloseSkinsMenuButton* close = nullptr;
};

// FNV-1a over the pixels.
std::uint64_t Fingerprint(const std::vector<std::uint8_t>& bytes) {
    // The byte is mixed in before the multiplication, which is what makes this the 1a variant. The
    // product overflows by design; unsigned arithmetic wraps modulo 2^64.
    std::uint64_t h = 14695981039346656037ull;
    for (std::uint8_t b : bytes) h = (h ^ b) * 1099511628211ull;
    return h;
}

// The three results a test may expect from Buttons(), in its order; in each of them exactly one of
// the three objects shows.
const std::vector<bool> kSelected{true, false, false};
const std::vector<bool> kUnlocked{false, true, false};
const std::vector<bool> kLocked{false, false, true};

}  // namespace

TEST(Skins, OutsideTheCohortTheButtonIsHiddenAndTheBackgroundEmpty) {
    // The flag is "BSkins", so the lower-case spelling must not switch the feature on.
    SkinsRig rig({0, 0, 0}, "Follow bskins");
    rig.Frame();
    EXPECT_FALSE(rig.feature->isEnabled());
    EXPECT_FALSE(rig.feature->skinsMenuButton->activeSelf());
    // Empty, and not the texture the rig put there: a disabled feature still clears the
    // background.
    EXPECT_EQ(rig.Background(), nullptr);
    EXPECT_EQ(rig.feature->skinsListContainer->transform()->childCount(), 0);
}

TEST(Skins, AFreshPlayerSeesSkinZeroAsBackgroundAndSelected) {
    SkinsRig rig({0, 5, 10});
    rig.Frame();
    EXPECT_TRUE(rig.feature->skinsMenuButton->activeSelf());
    EXPECT_EQ(rig.Background(), rig.feature->skins[0]);
    SkinsRig::Click(rig.feature->skinsMenuButton->GetComponent<SkinsMenuButton>());
    rig.Frame();
    EXPECT_TRUE(rig.MenuOpen());
    // Nothing has been written to SelectedSkinId, so a missing choice counts as skin 0, which asks
    // for no passed level.
    EXPECT_EQ(rig.Buttons(), kSelected);
    EXPECT_FALSE(rig.feature->prevButton->activeSelf());
    EXPECT_TRUE(rig.feature->nextButton->activeSelf());
}

TEST(Skins, TheStripHoldsOneSlotPerSkinAndOpensCentredOnTheStoredChoice) {
    SkinsRig rig({0, 0, 0, 0});
    // Has to come before the first frame, in which the background is set from the stored choice.
    Preferences::WriteInt("SelectedSkinId", 2);
    rig.Frame();
    const auto* rect = rig.feature->skinsListContainer->GetComponent<RectTransform>();
    // Four slots, each 1200 wide: 4 * 1200 = 4800.
    EXPECT_EQ(rect->sizeDelta, Vec2(4800, 800));
    ASSERT_EQ(rig.feature->renderedSkins.size(), 4u);
    // Slot i sits at (i - 1.5) * 1200, which spreads the four evenly around the middle of the
    // strip.
    const float expectedX[] = {-1800, -600, 600, 1800};
    for (int i = 0; i < 4; ++i) {
        SkinSingle* single = rig.feature->renderedSkins[i];
        EXPECT_EQ(single->transform()->parent(), rig.feature->skinsListContainer->transform());
        EXPECT_FLOAT_EQ(single->transform()->localPosition().x, expectedX[i]);
        EXPECT_EQ(single->skin->sprite->texture, rig.feature->skins[i]);
    }
    EXPECT_EQ(rig.Background(), rig.feature->skins[2]);
    rig.feature->OpenMenu();
    // The anchor is the x of the chosen slot, 600 for skin 2. The strip itself moves by the
    // opposite amount, to -600, which brings that slot to the centre.
    EXPECT_FLOAT_EQ(rig.feature->dispAnchorX(), 600);
    rig.Frame();
    EXPECT_FLOAT_EQ(rig.StripX(), -600) << "no slide on opening";
    EXPECT_EQ(rig.Buttons(), kSelected);
}

TEST(Skins, ALockedSkinIsDimmedAndNamesItsLevelUntilThatLevelIsPassed) {
    SkinsRig rig({0, 5});
    // One short of the 5 that skin 1 asks for, so the lock is tested right at its edge.
    Preferences::WriteInt("MaxPassedLevel", 4);
    rig.Frame();
    rig.feature->OpenMenu();
    EXPECT_EQ(rig.feature->renderedSkins[0]->skin->color, (Rgba{1, 1, 1, 1}));
    EXPECT_EQ(rig.feature->renderedSkins[1]->skin->color, (Rgba{0.5f, 0.5f, 0.5f, 1}));
    SkinsRig::Click(rig.next);
    rig.Frame();
    EXPECT_EQ(rig.Buttons(), kLocked);
    EXPECT_EQ(rig.feature->requirementText->text, "LEVEL 5");

    // Reaching the level exactly is enough. The buttons follow the store on the next frame, while
    // the slot's colour is checked only after the menu has been opened again.
    Preferences::WriteInt("MaxPassedLevel", 5);
    rig.Frame();
    EXPECT_EQ(rig.Buttons(), kUnlocked);
    rig.feature->OpenMenu();
    EXPECT_EQ(rig.feature->renderedSkins[1]->skin->color, (Rgba{1, 1, 1, 1}));
    rig.Frame();
    // Opening the menu again went back to the chosen skin 0, so skin 1 has to be brought up once
    // more before it can be applied.
    SkinsRig::Click(rig.next);
    rig.Frame();
    SkinsRig::Click(rig.feature->useSkinButton->GetComponent<UseSkinButton>());
    rig.Frame();
    EXPECT_EQ(Preferences::ReadInt("SelectedSkinId", -1), 1);
    EXPECT_EQ(rig.Background(), rig.feature->skins[1]);
    EXPECT_FALSE(rig.MenuOpen());
    EXPECT_EQ(rig.Buttons(), kSelected);
}

TEST(Skins, TheStripGlidesAtThreeSlotsASecondAndStopsOnTheTarget) {
    SkinsRig rig({0, 0, 0, 0});
    rig.Frame();
    rig.feature->OpenMenu();
    rig.Frame();
    const float start = rig.StripX();
    SkinsRig::Click(rig.next);
    SkinsRig::Click(rig.next);
    // Both clicks count although no frame ran between them: 2 * 1200 = 2400.
    EXPECT_FLOAT_EQ(rig.feature->targetAnchorX() - rig.feature->dispAnchorX(), 2400);
    std::vector<float> slid;
    for (int i = 0; i < 8; ++i) {
        rig.Frame(0.1f);
        // The strip moves towards negative x, so the distance is taken from the start to come out
        // positive.
        slid.push_back(start - rig.StripX());
    }
    // Three slots a second are 3600 units, or 360 in a frame of 0.1 s. Six frames reach 2160; the
    // seventh would reach 2520 and is held at 2400.
    const std::vector<float> expected{360, 720, 1080, 1440, 1800, 2160, 2400, 2400};
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(slid[i], expected[i], 0.01f) << i;
}

TEST(Skins, StoredIdsOutsideTheListAreClampedAndNavigationStopsAtTheEnds) {
    {
        SkinsRig rig({0, 0, 0, 7});
        Preferences::WriteInt("SelectedSkinId", 9);
        rig.Frame();
        EXPECT_EQ(rig.Background(), rig.feature->skins[3]);
        rig.feature->OpenMenu();
        rig.Frame();
        EXPECT_EQ(rig.feature->curSkin(), 3);
        // Skin 3 is displayed, but 3 is not the stored 9, so it does not show as selected. It asks
        // for level 7 and none is passed, so it shows as locked.
        EXPECT_EQ(rig.Buttons(), kLocked) << "the stored 9 itself is what counts as selected";
        EXPECT_FALSE(rig.feature->nextButton->activeSelf());
        const float target = rig.feature->targetAnchorX();
        SkinsRig::Click(rig.next);  // two clicks within one frame, before the arrow hides
        SkinsRig::Click(rig.next);
        EXPECT_EQ(rig.feature->curSkin(), 3);
        EXPECT_FLOAT_EQ(rig.feature->targetAnchorX(), target);
        rig.Frame();
        // Ten steps back from skin 3 end at skin 0, and the target moves by the three slots really
        // travelled, not by ten.
        rig.feature->Navigate(-10);
        EXPECT_EQ(rig.feature->curSkin(), 0);
        EXPECT_FLOAT_EQ(rig.feature->targetAnchorX(), target - 3 * 1200);
    }
    {
        SkinsRig rig({0, 0, 0});
        Preferences::WriteInt("SelectedSkinId", -5);
        rig.Frame();
        EXPECT_EQ(rig.Background(), rig.feature->skins[0]);
    }
}

TEST(Skins, ClosingOrNavigatingLeavesTheChoiceAndReopeningRecentres) {
    SkinsRig rig({0, 0, 0});
    rig.Frame();
    rig.feature->OpenMenu();
    SkinsRig::Click(rig.next);
    SkinsRig::Click(rig.close);
    rig.Frame();
    EXPECT_FALSE(rig.MenuOpen());
    // The default of -1 comes back, so neither browsing nor closing wrote a choice.
    EXPECT_EQ(Preferences::ReadInt("SelectedSkinId", -1), -1);
    EXPECT_EQ(rig.Background(), rig.feature->skins[0]);
    rig.feature->OpenMenu();
    // Skin 1 was in view when the menu closed; opening starts from the stored choice and not from
    // the last one looked at.
    EXPECT_EQ(rig.feature->curSkin(), 0);
}

TEST(Skins, AnEmptyListShowsNoPictureAndDoesNotFail) {
    // With no skins there is no index to clamp to, so opening, navigating and drawing must each
    // cope with an empty list.
    SkinsRig rig({});
    rig.Frame();
    rig.feature->OpenMenu();
    rig.feature->Navigate(1);
    rig.Frame();
    EXPECT_EQ(rig.Background(), nullptr);
    EXPECT_FALSE(rig.feature->nextButton->activeSelf());
}

TEST(SkinPictures, SixOrMoreDistinctOpaquePicturesUnlockedInRisingLevels) {
    SeededRandom::Seed(11);
    const auto before = SeededRandom::GetState();
    const auto pictures = skins::MakeSkinPictures();
    const auto after = SeededRandom::GetState();
    // std::tie turns the four words of each state into a tuple, so one comparison covers the whole
    // generator.
    EXPECT_EQ(std::tie(before.x, before.y, before.z, before.w),
              std::tie(after.x, after.y, after.z, after.w))
        << "drawing pictures must not move the shared generator";
    ASSERT_GE(pictures.size(), 6u);
    EXPECT_EQ(pictures[0].unlockLevel, 0) << "a fresh player owns the first skin";
    std::set<std::uint64_t> distinct;
    for (size_t i = 0; i < pictures.size(); ++i) {
        const Texture& t = *pictures[i].texture;
        // Strictly rising levels also mean that no two skins unlock together.
        if (i > 0) {
            EXPECT_GT(pictures[i].unlockLevel, pictures[i - 1].unlockLevel) << t.name;
        }
        // Four bytes per pixel. This is an ASSERT because the loop below reads p + 3 and needs a
        // length divisible by four.
        ASSERT_EQ(t.pixels.size(), static_cast<size_t>(t.width) * t.height * 4) << t.name;
        std::set<std::uint32_t> colours;
        for (size_t p = 0; p < t.pixels.size(); p += 4) {
            EXPECT_EQ(t.pixels[p + 3], 255) << t.name;
            // Packs red, green and blue into one number, so the set counts distinct colours: 1, 2,
            // 3 becomes 65536 + 512 + 3 = 66051.
            colours.insert(t.pixels[p] << 16 | t.pixels[p + 1] << 8 | t.pixels[p + 2]);
        }
        EXPECT_GT(colours.size(), 20u) << t.name << " is not a picture";
        distinct.insert(Fingerprint(t.pixels));
    }
    // Two equal pictures would share a fingerprint and leave the set smaller than the list.
    EXPECT_EQ(distinct.size(), pictures.size());
    // A second call must redraw the same bytes. Index 4 is sure to exist after the check for at
    // least six pictures.
    EXPECT_EQ(skins::MakeSkinPictures()[4].texture->pixels, pictures[4].texture->pixels)
        << "the same stars on every run";
}
