/*
 * Each click passes option 0, neither 1 nor 2, so both settings buttons flip.
 */
#include "ui/SettingsOptionButton.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "ui/UIMgr.h"

void SettingsOptionButton::Start() {
    gameObject()->GetComponent<engine::Button>()->AddListener(
        [this] { uiMgr->ToggleSettingsButton(0); });
}
