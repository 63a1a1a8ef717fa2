/*
 * Init stores the callback and rewires the click; the advert's later result runs whichever
 * callback is stored by then.
 */
#include "ui/SkipLevelButton.h"

#include "engine/platform/PublisherService.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"

void SkipLevelButton::Init(std::function<void()> skipCallback) {
    auto* button = gameObject()->GetComponent<engine::Button>();
    // Without this, repeated Init calls would stack listeners and request several adverts per
    // click.
    button->RemoveAllListeners();
    button->AddListener([this] { HandleClick(); });
    _skipCallback = std::move(skipCallback);
}

void SkipLevelButton::HandleClick() {
    gameObject()->SetActive(false);
    engine::PublisherService::ShowRewardedAd(_lifetime.Guard([this](bool watched) {
        if (watched && _skipCallback) _skipCallback();
    }));
}
