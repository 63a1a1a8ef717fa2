#pragma once
#include <functional>

#include "engine/scene/Component.h"

// The offer to skip a stuck maze, as the game flow makes it. A component,
// because the flow shows and hides the offer's object.
class SkipOffer : public engine::Component {
public:
    // Replaces any earlier offer on this button.
    virtual void Init(std::function<void()> skipCallback) = 0;
};
