#pragma once
// A directional light: it shines along its object's forward axis (+z turned
// by the object's rotation).
#include "engine/scene/Component.h"
#include "engine/scene/Math.h"

namespace engine {

class Light : public Component {
public:
    Rgba color{1, 0.96f, 0.9f, 1};
    float intensity = 1;
    bool shadows = true;
    float shadowStrength = 0.6f;
};

}  // namespace engine
