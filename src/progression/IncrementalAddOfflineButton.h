#pragma once
// Buys one offline upgrade (10 % more offline earnings).
#include "progression/IncrementalUpgradeButton.h"

class IncrementalAddOfflineButton : public IncrementalUpgradeButton {
public:
    void HandleClick() override;
};
