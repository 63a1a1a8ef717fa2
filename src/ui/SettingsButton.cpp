/*
 * Hooks the object's Button to ShowSettings; uiMgr is read at click time.
 */
#include "ui/SettingsButton.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "ui/UIMgr.h"

void SettingsButton::Start() {
    gameObject()->GetComponent<engine::Button>()->AddListener([this] { uiMgr->ShowSettings(); });
}
