#pragma once
// Offer to skip a sub-level that takes too long: a click plays a rewarded
// advert and runs skipCallback only when it was watched to the end. The
// button hides itself on the click; the level play manager shows it again.
#include <functional>

#include "engine/scene/Component.h"
#include "engine/scene/Lifetime.h"
#include "game/SkipOffer.h"

class SkipLevelButton : public SkipOffer {
public:
    // Replaces any earlier offer on this button.
    void Init(std::function<void()> skipCallback) override;

private:
    void HandleClick();

    std::function<void()> _skipCallback;
    engine::Lifetime _lifetime;
};
