#pragma once
#include <functional>

#include "engine/scene/Component.h"

// A rewarded-advert offer on the finish menu, as the game flow makes it. A
// component, because the flow shows and hides the offer's object.
class RewardOffer : public engine::Component {
public:
    // Replaces any earlier offer on this button.
    virtual void Init(std::function<void()> clickCallback,
                      std::function<void()> secondLiveCallback) = 0;
};
