#pragma once
// A carousel arrow of the skins menu: one skin forward or back.
#include "engine/scene/Component.h"

class SkinsFeature;

class SkinNavButton : public engine::Component {
public:
    bool isNext = false;  // the next-skin arrow
    SkinsFeature* skinsFeature = nullptr;

    // Listens to the button widget on its own object.
    void Start() override;
};
