#pragma once
// Closes the skins menu without a change.
#include "engine/scene/Component.h"

class SkinsFeature;

class CloseSkinsMenuButton : public engine::Component {
public:
    SkinsFeature* skinsFeature = nullptr;

    // Listens to the button widget on its own object.
    void Start() override;
};
