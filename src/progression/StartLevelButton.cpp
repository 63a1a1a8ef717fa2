/*
 * Passes the button's events to the map: a click starts the level, press and release switch the
 * highlight. mapFeature is tested at each event, so it may be set after Start.
 */
#include "progression/StartLevelButton.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "progression/MapFeature.h"

void StartLevelButton::Start() {
    auto* button = gameObject()->GetComponent<engine::Button>();
    if (!button) return;
    button->AddListener([this] {
        if (mapFeature) mapFeature->StartLevel();
    });
    button->AddPointerDownListener([this] {
        if (mapFeature) mapFeature->HighlightLevel(true);
    });
    button->AddPointerUpListener([this] {
        if (mapFeature) mapFeature->HighlightLevel(false);
    });
}
