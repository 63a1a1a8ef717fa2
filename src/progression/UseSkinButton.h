#pragma once
// Applies the skin at the centre of the carousel.
#include "engine/scene/Component.h"

class SkinsFeature;

class UseSkinButton : public engine::Component {
public:
    SkinsFeature* skinsFeature = nullptr;

    // Listens to the button widget on its own object.
    void Start() override;
};
