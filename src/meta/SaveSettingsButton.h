#pragma once
// Save button of the developer settings panel. For now only what the screen
// manager calls; the settings-panel work completes the class.
#include "engine/scene/Component.h"

class SaveSettingsButton : public engine::Component {
public:
    // Fills the panel's fields from the store when the panel opens.
    virtual void Init();
};
