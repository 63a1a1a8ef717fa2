/*
 * Passes a click on the pop-up's button to CollectOfflineBonus, which hides the pop-up and credits
 * the amount.
 */
#include "meta/IncrementalOfflineCollectButton.h"

#include "meta/IncrementalFeature.h"
#include "meta/OwnButton.h"

void IncrementalOfflineCollectButton::Start() {
    meta::ListenToOwnButton(*this, [this] { HandleClick(); });
}

void IncrementalOfflineCollectButton::HandleClick() { incrementalFeature->CollectOfflineBonus(); }
