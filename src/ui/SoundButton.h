#pragma once
// The player's sound switch: each click turns the sound on or off, keeps
// the choice in the saved progress and shows it in the caption.
#include "engine/scene/Component.h"

namespace engine {
class Text;
}

class SoundButton : public engine::Component {
public:
    engine::Text* caption = nullptr;

    void Start() override;
    void Toggle();

private:
    void ShowState();
};
