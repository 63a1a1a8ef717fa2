#pragma once
// Leaves the finish menu: shows an interstitial, then prepares the next
// level, keeping the running score when isContinue. The "next" button
// (isContinue false) first reports the level as ended unfinished.
#include "engine/scene/Component.h"
#include "engine/scene/Lifetime.h"

class LevelMgr;

class FinishButton : public engine::Component {
public:
    bool isContinue = false;
    LevelMgr* levelMgr = nullptr;

    void Start() override;

private:
    void HandleClick();

    engine::Lifetime _lifetime;
};
