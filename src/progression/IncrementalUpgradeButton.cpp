#include "progression/IncrementalUpgradeButton.h"

#include <string>

#include "progression/IncrementalFeature.h"
#include "progression/OwnButton.h"

void IncrementalUpgradeButton::Start() {
    meta::ListenToOwnButton(*this, [this] { HandleClick(); });
}

void IncrementalUpgradeButton::SetLevel(int level) { levelOutput->text = std::to_string(level); }

void IncrementalUpgradeButton::SetPrice(std::int64_t value) {
    price->text = IncrementalFeature::MoneyText(value);
}
