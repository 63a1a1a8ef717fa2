/*
 * Hides its own object when no callback is set, and otherwise runs that callback on every click.
 */
#include "progression/SaveReplayButton.h"

#include "engine/scene/SceneObject.h"
#include "progression/OwnButton.h"

void SaveReplayButton::Awake() {
    if (!onSave) gameObject()->SetActive(false);
}

void SaveReplayButton::Start() {
    meta::ListenToOwnButton(*this, [] {
        if (onSave) onSave();
    });
}
