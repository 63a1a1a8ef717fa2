#pragma once
// Swaps which of the two settings buttons is shown.
#include "engine/scene/Component.h"

class UIMgr;

class SettingsOptionButton : public engine::Component {
public:
    UIMgr* uiMgr = nullptr;

    void Start() override;
};
