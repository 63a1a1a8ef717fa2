#pragma once
// Opens the skins menu.
#include "engine/scene/Component.h"

class SkinsFeature;

class SkinsMenuButton : public engine::Component {
public:
    SkinsFeature* skinsFeature = nullptr;

    // Listens to the button widget on its own object.
    void Start() override;
};
