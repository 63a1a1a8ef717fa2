#pragma once
// A reward offer on a finish menu: a ring that empties in 3 seconds; a
// click plays a rewarded advert and grants secondLiveCallback only when it
// was watched to the end. The menu's continue button is hidden while the
// advert plays and comes back however it ends.
#include <functional>

#include "engine/scene/Component.h"
#include "engine/scene/Lifetime.h"
#include "engine/scene/SceneObject.h"
#include "game/RewardOffer.h"

class PlusLiveButton : public RewardOffer {
public:
    static constexpr float kOfferSeconds = 3;

    engine::SceneObject* continueButton = nullptr;

    // Replaces any earlier offer on this button and restarts the 3 seconds.
    void Init(std::function<void()> clickCallback,
              std::function<void()> secondLiveCallback) override;
    void Update() override;

    // Seconds left on the offer.
    float progress() const { return _progress; }

private:
    void HandleClick();
    void HandleAdClosed(bool watched);

    float _progress = 0;
    std::function<void()> _clickCallback;
    std::function<void()> _secondLiveCallback;
    engine::Lifetime _lifetime;
};
