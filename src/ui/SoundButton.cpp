/*
 * Start and Toggle both end in ShowState, which reads the state back from GameAudio, so the button
 * keeps no sound flag of its own.
 */
#include "ui/SoundButton.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "game/GameAudio.h"

void SoundButton::Start() {
    gameObject()->GetComponent<engine::Button>()->AddListener([this] { Toggle(); });
    ShowState();
}

void SoundButton::Toggle() {
    GameAudio::SetSoundOn(!GameAudio::SoundOn());
    ShowState();
}

void SoundButton::ShowState() {
    if (caption) caption->text = GameAudio::SoundOn() ? "Sound" : "Muted";
}
