/*
 * Moves four values between storage and the panel's input fields. Init fills the fields and
 * remembers the cohort text in _shownCohort; a click runs HandleClick, which reads the fields
 * back, replaces unusable numbers, stores the results and reloads the scene. Init has to come
 * first, since an unset _shownCohort differs from any text and the cohort would be overridden even
 * if nobody typed. A missing holder or input field reads as empty text and ignores writes.
 */
#include "progression/SaveSettingsButton.h"

#include <charconv>
#include <string>

#include "engine/platform/Preferences.h"
#include "engine/platform/PublisherService.h"
#include "engine/scene/Scene.h"
#include "engine/ui/InputField.h"
#include "game/LevelMgr.h"
#include "progression/IncrementalFeature.h"
#include "progression/OwnButton.h"
#include "storage/LongValue.h"
#include "storage/PrefKeys.h"
#include "storage/StoredValues.h"

using engine::Preferences;

namespace {

bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
    // The result still points into the caller's characters, so it must not outlive them.
    return text;
}

template <class T>
std::optional<T> ParseDecimal(std::string_view text) {
    text = Trim(text);
    // from_chars takes a minus but no plus; after either sign a digit must follow.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    const size_t firstDigit = !text.empty() && text.front() == '-' ? 1 : 0;
    // The size test guards the index: a lone "-" has size 1 and firstDigit 1, so it is rejected
    // before text[1] is read.
    if (text.size() <= firstDigit || text[firstDigit] < '0' || text[firstDigit] > '9')
        return std::nullopt;
    T value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Both tests are needed: 3000000000 sets the error for a 32-bit type, while "12abc" parses as
    // 12 without one but stops before the end.
    if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

engine::InputField* FieldOf(engine::SceneObject* holder) {
    return holder ? holder->GetComponent<engine::InputField>() : nullptr;
}

std::string TextOf(engine::SceneObject* holder) {
    const engine::InputField* field = FieldOf(holder);
    return field ? field->text() : std::string();
}

void SetText(engine::SceneObject* holder, std::string text) {
    if (engine::InputField* field = FieldOf(holder)) field->SetText(text);
}

// Out-of-range values are replaced, not clamped: with range 1 to 100000 and fallback 1, an input
// of 200000 gives 1.
int InRangeOr(std::optional<std::int32_t> value, int min, int max, int fallback) {
    return value && *value >= min && *value <= max ? *value : fallback;
}

}  // namespace

std::optional<std::int32_t> SaveSettingsButton::ParseInt32(std::string_view text) {
    return ParseDecimal<std::int32_t>(text);
}

std::optional<std::int64_t> SaveSettingsButton::ParseInt64(std::string_view text) {
    return ParseDecimal<std::int64_t>(text);
}

void SaveSettingsButton::Init() {
    SetText(levelInput, std::to_string(levelMgr->GetLevel()));
    SetText(maxLevelInput, std::to_string(storage::StoredMaxPassedLevel()));
    // The fallback for an absent cohort is remembered too, so leaving the field alone compares
    // equal and writes no override.
    _shownCohort = engine::PublisherService::RequestCohort().value_or("");
    SetText(settingInput, *_shownCohort);
    SetText(moneyInput, std::to_string(storage::StoredTotalMoney()));
}

void SaveSettingsButton::Start() {
    meta::ListenToOwnButton(*this, [this] { HandleClick(); });
}

void SaveSettingsButton::HandleClick() {
    storage::StoreLevelAndPassed(
        InRangeOr(ParseInt32(TextOf(levelInput)), 1, kMaxPanelLevel, 1),
        InRangeOr(ParseInt32(TextOf(maxLevelInput)), 0, kMaxPanelLevel, 0));
    // An untouched field leaves the cohort as it came: an override written
    // anyway would outlive every later launch's own cohort.
    if (const std::string cohort = TextOf(settingInput); cohort != _shownCohort)
        engine::PublisherService::OverrideCohort(cohort);
    const std::int64_t money = ParseInt64(TextOf(moneyInput)).value_or(0);
    storage::StoreTotalMoney(money < 0 ? 0 : money);
    // Reloading comes last so that the restarted components read the values just stored.
    scene().LoadScene(kSceneName);
}
