/*
 * Passes a press of the collect button to the feature, which credits the amount and hides the
 * pop-up.
 */
#include "progression/IncrementalOfflineCollectButton.h"

#include "progression/IncrementalFeature.h"
#include "progression/OwnButton.h"

void IncrementalOfflineCollectButton::Start() {
    meta::ListenToOwnButton(*this, [this] { HandleClick(); });
}

void IncrementalOfflineCollectButton::HandleClick() { incrementalFeature->CollectOfflineBonus(); }
