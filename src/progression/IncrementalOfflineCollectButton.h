#pragma once
// The collect button of the offline-earnings pop-up.
#include "engine/scene/Component.h"

class IncrementalFeature;

class IncrementalOfflineCollectButton : public engine::Component {
public:
    IncrementalFeature* incrementalFeature = nullptr;

    // Listens to the button widget on its own object.
    void Start() override;
    // Credits the waiting offline earnings.
    void HandleClick();
};
