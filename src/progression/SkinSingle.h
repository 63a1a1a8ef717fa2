#pragma once
// One picture of the skins carousel.
#include <memory>

#include "engine/scene/Component.h"
#include "engine/scene/Material.h"
#include "engine/ui/Graphic.h"

class SkinSingle : public engine::Component {
public:
    engine::Image* skin = nullptr;

    // Shows the whole texture.
    void Init(std::shared_ptr<engine::Texture> image);
    // Full colour for an unlocked skin, half grey for a locked one.
    void SetLight(bool isLight);
};
