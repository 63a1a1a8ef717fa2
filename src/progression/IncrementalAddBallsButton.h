#pragma once
// Buys one ball upgrade (more balls in every maze).
#include "progression/IncrementalUpgradeButton.h"

class IncrementalAddBallsButton : public IncrementalUpgradeButton {
public:
    void HandleClick() override;
};
