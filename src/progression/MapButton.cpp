/*
 * Wires a click on its own object's button to InitMap, checking gameSystem at click time.
 */
#include "progression/MapButton.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "game/GameSystem.h"

void MapButton::Start() {
    if (auto* button = gameObject()->GetComponent<engine::Button>())
        button->AddListener([this] {
            if (gameSystem) gameSystem->InitMap();
        });
}
