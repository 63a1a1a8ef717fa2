#pragma once
// What the two upgrade buttons of the idle-income panel share: a price
// label, a level label and a click that buys the upgrade.
#include <cstdint>

#include "engine/scene/Component.h"
#include "engine/ui/Graphic.h"

class IncrementalFeature;

class IncrementalUpgradeButton : public engine::Component {
public:
    IncrementalFeature* incrementalFeature = nullptr;
    engine::Text* price = nullptr;
    engine::Text* levelOutput = nullptr;

    // Listens to the button widget on its own object.
    void Start() override;
    // Buys the upgrade.
    virtual void HandleClick() = 0;
    // The upgrade's next level, in plain decimal.
    void SetLevel(int level);
    // The price as money text ("$600").
    void SetPrice(std::int64_t value);
};
