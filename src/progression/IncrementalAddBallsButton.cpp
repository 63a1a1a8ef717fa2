/*
 * Hands the click to the feature, which checks the price and takes the money.
 */
#include "progression/IncrementalAddBallsButton.h"

#include "progression/IncrementalFeature.h"

void IncrementalAddBallsButton::HandleClick() { incrementalFeature->AddBalls(); }
