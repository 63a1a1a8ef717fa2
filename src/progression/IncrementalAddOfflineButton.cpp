/*
 * Hands the click to the feature, which decides whether the purchase goes through.
 */
#include "progression/IncrementalAddOfflineButton.h"

#include "progression/IncrementalFeature.h"

void IncrementalAddOfflineButton::HandleClick() { incrementalFeature->AddOffline(); }
