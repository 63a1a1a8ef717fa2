#include "assembly/SceneAudio.h"

#include <cmath>

#include "assembly/SceneKit.h"
#include "assembly/SceneStyle.h"
#include "game/GameAudio.h"
#include "maze/BallPhysics.h"
#include "ui/SoundButton.h"

void BuildSound(engine::Scene& s, const GameInterface& ui, GameSystem* system) {
    auto* audio = s.CreateObject("Audio")->AddComponent<GameAudio>();
    audio->gameSystem = system;
    // Impact speeds grow with the square root of gravity: the thresholds
    // were set by ear under 9.81.
    const float pace = std::sqrt(ball_physics::kGravity / 9.81f);
    audio->quietSpeed *= pace;
    audio->loudSpeed *= pace;
    // In the right column under the settings and skins buttons (the left one
    // ends with the map button).
    engine::SceneObject* o =
        kit::ButtonObject(s, "Sound", ui.startMenu->transform(), {1, 1}, {-100, -580}, {120, 120},
                          style::kCorner, "Sound", 34);
    auto* toggle = o->AddComponent<SoundButton>();
    toggle->caption = o->transform()->GetChild(0)->gameObject()->GetComponent<engine::Text>();
}
