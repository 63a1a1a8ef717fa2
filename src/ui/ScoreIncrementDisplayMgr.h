#pragma once
// Releases at most one number pop-up and one notification per 0.025 s tick;
// requests within a tick collapse into the last one. A scene may space the
// number pop-ups further apart (numberSpacing): pending numbers then keep
// collapsing into the last until the spacing has passed.
#include <string>

#include "common/Pool.h"
#include "engine/scene/Component.h"

class ScoreIncrementDisplayMgr : public engine::Component {
public:
    Pool* scoreIncrementPool = nullptr;
    // Least time between two number pop-ups, in seconds (0: every tick).
    float numberSpacing = 0;

    void Init();
    void AddIncrement(int value) { _toAdd = value; }
    void AddNotification(const std::string& value) { _notification = value; }
    void Update() override;

private:
    int _toAdd = 0;
    float _tl = 0;
    float _sinceNumber = 1e9f;
    std::string _notification;
};
