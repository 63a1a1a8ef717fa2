/*
 * Types text into the four settings fields, clicks Save, and checks both what lands in the
 * preferences and what the rebuilt scene then sees. BuildPanel assembles the scene, Panel loads it
 * and works its fields, and FlagProbe notes the cohort flags when the new scene starts. The
 * probe's results are static, so they pass from one scene to the next and a test has to zero the
 * start count at the right moment. Each test opens the preference store before it builds a scene
 * and closes it at the end.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "common/Cohort.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/PublisherService.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "game/LevelMgr.h"
#include "progression/SaveSettingsButton.h"
#include "storage/LongValue.h"
#include "support/TempFile.h"

using namespace engine;

namespace {

// Both the probe and FlagsOf key their maps by these names, so comparing the two maps checks the
// flags that must be off as well as those that must be on.
const std::vector<std::string> kFlags{
    "Follow",      "Filled", "Corners",  "Backsides", "No Deadend",  "New Style",    "Fog",
    "Incremental", "BSkins", "FinishFX", "HelperV2",  "Bowl Ending", "Scales Ending"};

// Records the cohort flags as a feature sees them when it first becomes active.
struct FlagProbe : Component {
    // Static because a reload makes a new probe that the test holds no pointer to. The map is
    // overwritten name by name and not cleared, while the count has to be reset by the test.
    static inline int starts = 0;
    static inline std::map<std::string, bool> seen;
    void Start() override {
        ++starts;
        for (const std::string& f : kFlags) seen[f] = HasCohortFlag(f);
    }
};

// Returns the object and not its InputField, since the button's fields hold objects; Text and Type
// look the component up again.
SceneObject* Field(Scene& scene, const char* name) {
    SceneObject* o = scene.CreateObject(name);
    o->AddComponent<InputField>();
    return o;
}

// The panel as the scene builds it; also the test's "SampleScene".
void BuildPanel(Scene& scene) {
    auto* levelMgr = scene.CreateObject("LevelMgr")->AddComponent<LevelMgr>();
    SceneObject* save = scene.CreateObject("Save");
    save->AddComponent<Button>();
    auto* b = save->AddComponent<SaveSettingsButton>();
    b->levelInput = Field(scene, "Level");
    b->maxLevelInput = Field(scene, "MaxLevel");
    b->settingInput = Field(scene, "Cohort");
    b->moneyInput = Field(scene, "Money");
    b->levelMgr = levelMgr;
    scene.CreateObject("Probe")->AddComponent<FlagProbe>();
}

// The button pointer belongs to the scene content that the constructor loaded. Saving leads to a
// reload, so after the next frame a test builds a new Panel to look at the fields.
struct Panel {
    explicit Panel(Scene& scene) {
        Scene::RegisterBuilder("SampleScene", BuildPanel);
        scene.Load("SampleScene");
        button = scene.FindObjectOfType<SaveSettingsButton>();
        // One frame lets the components start, so the probe has already run once by the time the
        // constructor returns.
        scene.Frame(0.02f);
    }
    static std::string Text(SceneObject* o) { return o->GetComponent<InputField>()->text(); }
    static void Type(SceneObject* o, const std::string& t) {
        o->GetComponent<InputField>()->SetText(t);
    }
    void Fill(const std::string& level, const std::string& maxLevel, const std::string& cohort,
              const std::string& money) {
        Type(button->levelInput, level);
        Type(button->maxLevelInput, maxLevel);
        Type(button->settingInput, cohort);
        Type(button->moneyInput, money);
    }
    void Save() { button->gameObject()->GetComponent<Button>()->Click(); }
    // Init refills the fields from what is stored, overwriting anything typed but not saved. The
    // order is level, highest level, cohort, money, which makes index 2 the cohort.
    std::vector<std::string> Shown() {
        button->Init();
        return {Text(button->levelInput), Text(button->maxLevelInput), Text(button->settingInput),
                Text(button->moneyInput)};
    }
    SaveSettingsButton* button = nullptr;
};

// A plain, case-sensitive substring search, needing no separators: "No
// DeadendFilledHelperV2FinishFXBacksides" switches five flags on, and "incremental bskins fog"
// none.
std::map<std::string, bool> FlagsOf(const std::string& cohort) {
    std::map<std::string, bool> flags;
    for (const std::string& f : kFlags) flags[f] = cohort.find(f) != std::string::npos;
    return flags;
}

}  // namespace

// The same text goes into the level, highest level and money fields, and each falls back by its
// own rule: 1, 0 and 0. "100001" shows the limits differ, being too high for both level fields but
// good as money.
TEST(SettingsPanel, AnyTextFallsBackAsTheFieldSaysAndNothingElseIsWritten) {
    struct Case {
        std::string text;
        int level, maxLevel;
        std::int64_t money;
    };
    const std::int64_t max64 = std::numeric_limits<std::int64_t>::max();
    const std::vector<Case> cases{
        {"0", 1, 0, 0},
        {"-5", 1, 0, 0},
        {"-1", 1, 0, 0},
        {"-3", 1, 0, 0},
        {"100001", 1, 0, 100001},
        {"100000", 100000, 100000, 100000},
        {"letters", 1, 0, 0},
        {"", 1, 0, 0},
        {"   ", 1, 0, 0},
        {" 42 ", 42, 42, 42},
        {"\t12\r\n", 12, 12, 12},
        {"+7", 7, 7, 7},
        {"007", 7, 7, 7},
        {"-0", 1, 0, 0},
        {"+", 1, 0, 0},
        {"-", 1, 0, 0},
        {"+-3", 1, 0, 0},
        {"--3", 1, 0, 0},
        {"- 3", 1, 0, 0},
        {"1 2", 1, 0, 0},
        {"12abc", 1, 0, 0},
        {"1e3", 1, 0, 0},
        {"0x10", 1, 0, 0},
        {"3.5", 1, 0, 0},
        {"\xd9\xa3", 1, 0, 0},             // an Arabic-Indic digit
        {std::string("5\0", 2), 5, 5, 5},  // the field itself drops control characters
        {"2147483648", 1, 0, 2147483648},
        {"5000000000", 1, 0, 5000000000},
        {"9223372036854775807", 1, 0, max64},
        {"9223372036854775808", 1, 0, 0},
        {"-9223372036854775809", 1, 0, 0},
        {std::string(5000, '9'), 1, 0, 0},
    };
    for (const Case& c : cases) {
        // Opened anew for each case, so a value saved by the case before cannot satisfy this one.
        Preferences::Open(":memory:");
        PublisherService::ResetForTests("Follow");
        // Marks six keys the panel has no field for; the loop after the save expects each still to
        // be 77.
        for (const char* key : {"BestScore", "BallsCnt", "AdditionalOffline", "SelectedSkinId",
                                "OfflineTimestamp", "BallsAdded"})
            Preferences::WriteInt(key, 77);
        Scene scene;
        Panel panel(scene);
        panel.Fill(c.text, c.text, "Fog", c.text);
        panel.Save();
        // The default of -9 is a value no case expects, so a key that was never written fails
        // instead of passing for a fallback.
        EXPECT_EQ(Preferences::ReadInt("Level", -9), c.level) << '"' << c.text << '"';
        EXPECT_EQ(Preferences::ReadInt("MaxPassedLevel", -9), c.maxLevel) << '"' << c.text << '"';
        EXPECT_EQ(storage::ReadLong("TotalMoney", -9), c.money) << '"' << c.text << '"';
        for (const char* key : {"BestScore", "BallsCnt", "AdditionalOffline", "SelectedSkinId",
                                "OfflineTimestamp", "BallsAdded"})
            EXPECT_EQ(Preferences::ReadInt(key, -9), 77) << key;
        Preferences::Close();
    }
}

TEST(SettingsPanel, MoneyIsStoredAsTheTwoHalvesOfItsSixtyFourBits) {
    Preferences::Open(":memory:");
    PublisherService::ResetForTests();
    Scene scene;
    Panel panel(scene);
    panel.Fill("3", "2", "", "5000000000");
    panel.Save();
    // 5000000000 = 1 * 4294967296 + 705032704, so the high half is 1 and the low half is the
    // remainder.
    EXPECT_EQ(Preferences::ReadInt("TotalMoney_lowBits", 0), 705032704);
    EXPECT_EQ(Preferences::ReadInt("TotalMoney_highBits", 0), 1);
    Preferences::Close();
}

TEST(SettingsPanel, OpeningShowsTheSavedValuesAndAnAbsentCohortAsEmpty) {
    Preferences::Open(":memory:");
    PublisherService::ResetForTests();
    Scene scene;
    Panel panel(scene);
    EXPECT_EQ(panel.Shown(), (std::vector<std::string>{"1", "0", "", "0"}));
    panel.Fill("12", "11", "BSkins Fog", "5000000000");
    panel.Save();
    scene.Frame(0.02f);
    // The frame above has carried out the reload, so the values are read through a second Panel
    // with a button of its own.
    Panel reloaded(scene);
    EXPECT_EQ(reloaded.Shown(), (std::vector<std::string>{"12", "11", "BSkins Fog", "5000000000"}));
    Preferences::Close();
}

// A cohort text of any length or content reaches the features unchanged,
// after the reload and after a restart, and switches exactly the features
// it names.
TEST(SettingsPanel, TheCohortTextHoldsAfterTheReloadAndARestart) {
    // Covers wrong case, a flag behind 100000 other characters, a non-breaking space between
    // names, quotes and SQL, text beyond ASCII, and names run together.
    const std::vector<std::string> cohorts{
        "Incremental BSkins",
        "",
        "incremental bskins fog",
        std::string(100000, 'x') + "Fog",
        "Follow\u00a0BSkins",
        "'); DROP TABLE texts; -- Corners",
        "\xe2\x9c\x93 New Style Scales Ending \"Bowl Ending\"",
        "No DeadendFilledHelperV2FinishFXBacksides",
    };
    for (const std::string& cohort : cohorts) {
        // A file on disk and not ":memory:", because the second half closes the store and must
        // find the saved text again.
        const std::string path = testing_support::FreshPath("prefs.db");
        Preferences::Open(path);
        PublisherService::ResetForTests("Follow Filled");
        {
            Scene scene;
            Panel panel(scene);
            panel.Fill("4", "3", cohort, "10");
            // Zeroed after the Panel is built, whose own frame already started a probe. The 1
            // expected below therefore counts the reload alone.
            FlagProbe::starts = 0;
            panel.Save();
            scene.Frame(0.02f);  // the reload happens at the end of this frame
            scene.Frame(0.02f);
            EXPECT_EQ(FlagProbe::starts, 1) << "the scene was reloaded";
            EXPECT_EQ(FlagProbe::seen, FlagsOf(cohort)) << cohort.substr(0, 60);
            EXPECT_EQ(PublisherService::RequestCohort(), cohort);
        }
        Preferences::Close();
        Preferences::Open(path);
        // The launch cohort is given again as a new start would give it; the saved text has to win
        // over it, even when that text is empty.
        PublisherService::SetLaunchCohort("Follow Filled");
        {
            Scene scene;
            // Zeroed before the Panel this time, since the start to be counted happens inside its
            // constructor.
            FlagProbe::starts = 0;
            Panel panel(scene);
            EXPECT_EQ(FlagProbe::starts, 1);
            EXPECT_EQ(FlagProbe::seen, FlagsOf(cohort))
                << "after a restart: " << cohort.substr(0, 60);
            EXPECT_EQ(panel.Shown()[2], cohort);
        }
        Preferences::Close();
    }
    PublisherService::ResetForTests();
}

// Saved with the cohort field as it was shown: the launch cohort stays in
// charge, now and at the next launch with another one.
TEST(SettingsPanel, AnUntouchedCohortFieldWritesNoOverride) {
    for (const std::optional<std::string>& launch :
         {std::optional<std::string>("Follow Filled"), std::optional<std::string>()}) {
        const std::string path = testing_support::FreshPath("prefs.db");
        Preferences::Open(path);
        PublisherService::ResetForTests();
        PublisherService::SetLaunchCohort(launch);
        {
            Scene scene;
            Panel panel(scene);
            // Fills the cohort field with the cohort in force, so the save below sees the same
            // text that was shown.
            panel.button->Init();
            panel.Type(panel.button->levelInput, "7");
            panel.Save();
            scene.Frame(0.02f);
            // No override is not the same as an override with empty text, which the test above
            // saves and expects to replace the launch cohort.
            EXPECT_EQ(PublisherService::CohortOverride(), std::nullopt) << launch.value_or("none");
            EXPECT_EQ(Preferences::ReadInt("Level", 0), 7);
        }
        Preferences::Close();
        Preferences::Open(path);
        // A different launch cohort exposes a pinned one: had the save stored the text it showed,
        // the answer would still be the cohort of the first launch.
        PublisherService::SetLaunchCohort("Fog");
        EXPECT_EQ(PublisherService::RequestCohort(), "Fog");
        Preferences::Close();
    }
    // The service is shared by the whole process, so the cohort must not be left behind for the
    // next test.
    PublisherService::ResetForTests();
}
