/*
 * Routes the inherited click to the feature's offline purchase.
 */
#include "meta/IncrementalAddOfflineButton.h"

#include "meta/IncrementalFeature.h"

void IncrementalAddOfflineButton::HandleClick() { incrementalFeature->AddOffline(); }
