/*
 * Runs a timed offer that ends by itself or by a click. Init must come first, as it sets the
 * callbacks and the time that Update counts down; a click hides the button and hands over to the
 * advert, whose closing decides on the reward.
 */
#include "ui/PlusLiveButton.h"

#include <algorithm>

#include "engine/platform/PublisherService.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"

void PlusLiveButton::Init(std::function<void()> clickCallback,
                          std::function<void()> secondLiveCallback) {
    auto* button = gameObject()->GetComponent<engine::Button>();
    // Without this, each repeated Init would add another HandleClick to the same click.
    button->RemoveAllListeners();
    button->AddListener([this] { HandleClick(); });
    _clickCallback = std::move(clickCallback);
    _secondLiveCallback = std::move(secondLiveCallback);
    _progress = kOfferSeconds;
}

void PlusLiveButton::Update() {
    _progress -= scene().clock().deltaTime();
    if (auto* ring = gameObject()->GetComponent<engine::Image>())
        ring->fillAmount = std::clamp(_progress / kOfferSeconds, 0.0f, 1.0f);
    if (_progress < 0) gameObject()->SetActive(false);
}

void PlusLiveButton::HandleClick() {
    if (_clickCallback) _clickCallback();
    if (continueButton) continueButton->SetActive(false);
    gameObject()->SetActive(false);
    engine::PublisherService::ShowRewardedAd(
        _lifetime.Guard([this](bool watched) { HandleAdClosed(watched); }));
}

void PlusLiveButton::HandleAdClosed(bool watched) {
    // The continue button returns before the reward callback runs, so that callback may still
    // change it.
    if (continueButton) continueButton->SetActive(true);
    if (watched && _secondLiveCallback) _secondLiveCallback();
}
