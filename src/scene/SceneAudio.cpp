#include "scene/SceneAudio.h"

#include "game/GameAudio.h"
#include "scene/SceneKit.h"
#include "ui/SoundButton.h"

void BuildSound(engine::Scene& s, const GameInterface& ui, GameSystem* system) {
    s.CreateObject("Audio")->AddComponent<GameAudio>()->gameSystem = system;
    // Beside the leaderboard and privacy buttons, in the same column.
    engine::SceneObject* o =
        kit::ButtonObject(s, "Sound", ui.startMenu->transform(), {0, 1}, {100, -580}, {120, 120},
                          kit::Hex(0x000000, 0.25f), "Sound", 34);
    auto* toggle = o->AddComponent<SoundButton>();
    toggle->caption = o->transform()->GetChild(0)->gameObject()->GetComponent<engine::Text>();
}
