/*
 * Gives the upgrade buttons their shared look and click handling, while derived classes supply the
 * purchase in HandleClick. Start records the resting colours and price position; Update draws from
 * those each frame, adding a shake and another price colour while a refusal runs.
 */
#include "progression/IncrementalUpgradeButton.h"

#include <cmath>
#include <string>

#include "engine/scene/Scene.h"
#include "progression/IncrementalFeature.h"
#include "progression/OwnButton.h"

void IncrementalUpgradeButton::Start() {
    meta::ListenToOwnButton(*this, [this] { HandleClick(); });
    auto* button = gameObject()->GetComponent<engine::Button>();
    if (!button) return;
    // A press on a greyed button gets no click; its release is still seen.
    button->AddPointerUpListener([this, button] {
        // Whether the button is greyed is judged at release, not at press.
        if (!button->interactable) Refuse();
    });
    if (auto* face = gameObject()->GetComponent<engine::Image>()) _face = face->color;
    if (price) {
        _priceColor = price->color;
        _priceX = price->transform()->localPosition().x;
    }
}

void IncrementalUpgradeButton::Refuse() {
    // Through the feature, which ignores the purchase and sounds the refusal.
    HandleClick();
    _refusal = kRefusalSeconds;
}

void IncrementalUpgradeButton::Update() {
    auto* button = gameObject()->GetComponent<engine::Button>();
    if (auto* face = gameObject()->GetComponent<engine::Image>(); face && button)
        face->color = button->interactable ? _face : kUnaffordable;
    if (!price) return;
    // Runs down to exactly zero, where the shake ends and the price regains its resting colour.
    _refusal = std::max(0.0f, _refusal - scene().clock().deltaTime());
    // The swing shrinks with the time left, from at most 14 units to none.
    const float shake =
        _refusal > 0 ? std::sin(_refusal * 70) * 14 * _refusal / kRefusalSeconds : 0;
    engine::Vec3 at = price->transform()->localPosition();
    // Offset from the recorded position, not the current one, so repeated shakes cannot make the
    // price drift.
    at.x = _priceX + shake;
    price->transform()->SetLocalPosition(at);
    price->color = _refusal > 0 ? kRefusedPrice : _priceColor;
}

void IncrementalUpgradeButton::SetLevel(int level) { levelOutput->text = std::to_string(level); }

void IncrementalUpgradeButton::SetPrice(std::int64_t value) {
    price->text = IncrementalFeature::MoneyText(value);
}
