/*
 * Shows whether a cohort override is stored and lets a button drop it. Start hooks up the button,
 * Refresh sets the text and the button's visibility from the stored value, and Clear removes that
 * value and reloads.
 */
#include "progression/CohortOverrideNote.h"

#include "engine/platform/PublisherService.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "progression/SaveSettingsButton.h"

using engine::PublisherService;

void CohortOverrideNote::Start() {
    if (!clearButton) return;
    if (auto* b = clearButton->GetComponent<engine::Button>()) b->AddListener([this] { Clear(); });
}

void CohortOverrideNote::Refresh() {
    const auto saved = PublisherService::CohortOverride();
    if (note)
        note->text = saved ? "Saved cohort \"" + *saved + "\" is used over the launch cohort."
                           : "A cohort changed here is kept over the launch cohort.";
    if (clearButton) clearButton->SetActive(saved.has_value());
}

// The override is removed before the scene is loaded, so the new scene does not start under it.
void CohortOverrideNote::Clear() {
    PublisherService::ClearCohortOverride();
    scene().LoadScene(SaveSettingsButton::kSceneName);
}
