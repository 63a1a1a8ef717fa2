/*
 * Routes the inherited click to the feature's ball purchase.
 */
#include "meta/IncrementalAddBallsButton.h"

#include "meta/IncrementalFeature.h"

void IncrementalAddBallsButton::HandleClick() { incrementalFeature->AddBalls(); }
