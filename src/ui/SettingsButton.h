#pragma once
// Opens the developer settings panel.
#include "engine/scene/Component.h"

class UIMgr;

class SettingsButton : public engine::Component {
public:
    UIMgr* uiMgr = nullptr;

    void Start() override;
};
