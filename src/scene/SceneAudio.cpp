#include "scene/SceneAudio.h"

#include "game/GameAudio.h"
#include "scene/SceneKit.h"
#include "ui/SoundButton.h"

void BuildSound(engine::Scene& s, const GameInterface& ui, GameSystem* system) {
    s.CreateObject("Audio")->AddComponent<GameAudio>()->gameSystem = system;
    // In the right column under the settings and skins buttons (the left one
    // ends with the map button).
    engine::SceneObject* o =
        kit::ButtonObject(s, "Sound", ui.startMenu->transform(), {1, 1}, {-100, -580}, {120, 120},
                          kit::Hex(0x000000, 0.25f), "Sound", 34);
    auto* toggle = o->AddComponent<SoundButton>();
    toggle->caption = o->transform()->GetChild(0)->gameObject()->GetComponent<engine::Text>();
}
