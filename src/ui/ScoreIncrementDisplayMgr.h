#pragma once
// Releases at most one number pop-up and one notification per 0.025 s tick;
// requests within a tick collapse into the last one.
#include <string>

#include "common/Pool.h"
#include "engine/scene/Component.h"
#include "game/ScoreIncrementDisplay.h"

class ScoreIncrementDisplayMgr : public engine::Component, public ScoreIncrementDisplay {
public:
    Pool* scoreIncrementPool = nullptr;

    void Init() override;
    void AddIncrement(int value) override { _toAdd = value; }
    void AddNotification(const std::string& value) { _notification = value; }
    void Update() override;

private:
    int _toAdd = 0;
    float _tl = 0;
    std::string _notification;
};
