#pragma once
// Save button of the developer settings panel. The panel edits the stored
// level, the highest passed level, the cohort text and the money balance;
// saving writes them and reloads the scene, so every component starts again
// from the stored state and decides its cohort flags afresh.
//
// The fields take any text. What does not parse as a decimal integer, or lies
// out of range, is stored as the fallback: level 1 (range 1 to 100000),
// passed level 0 (0 to 100000), money 0 (not negative). The cohort text is
// stored as typed, and only when it was changed.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "ui/SettingsForm.h"

class LevelMgr;

class SaveSettingsButton : public engine::Component, public SettingsForm {
public:
    // The highest level and passed level the panel accepts, as the panel's
    // rules have it; the game itself plays on to storage::kMaxLevel.
    static constexpr int kMaxPanelLevel = 100000;
    static constexpr const char* kSceneName = "SampleScene";

    // Each carries an engine::InputField.
    engine::SceneObject* levelInput = nullptr;
    engine::SceneObject* maxLevelInput = nullptr;
    engine::SceneObject* settingInput = nullptr;
    engine::SceneObject* moneyInput = nullptr;
    LevelMgr* levelMgr = nullptr;

    // Fills the panel's fields from the current state when the panel opens.
    void Init() override;
    // Listens to the button widget on its own object.
    void Start() override;
    // Validates, stores and reloads the scene.
    void HandleClick();

    // A decimal integer as typed: optional white space around an optional
    // sign and at least one digit, nothing else, within the type's range.
    static std::optional<std::int32_t> ParseInt32(std::string_view text);
    static std::optional<std::int64_t> ParseInt64(std::string_view text);

private:
    // The cohort text the field was filled with; none before Init.
    std::optional<std::string> _shownCohort;
};
