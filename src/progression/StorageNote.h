#pragma once
// On the developer panel: whether the browser keeps the saved progress when
// it clears storage, as the page found out after play began.
#include "engine/scene/Component.h"
#include "engine/ui/Graphic.h"

class StorageNote : public engine::Component {
public:
    engine::Text* note = nullptr;

    void Update() override;
};
