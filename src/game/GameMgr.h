#pragma once
// Level play manager: builds a level's mazes and plays its sub-levels.
// For now only the operations the game flow calls, doing nothing; the
// level-play work completes the class.
#include "engine/scene/Component.h"

class LevelMgr;

class GameMgr : public engine::Component {
public:
    LevelMgr* levelMgr = nullptr;

    // Prepares the current level; isContinue keeps the running score.
    virtual void Init(bool isContinue);
    // Stops reacting to deltas and the per-frame checks.
    virtual void Pause();
    // Puts the camera back on the current sub-level and reacts again.
    virtual void Resume();
    // Turns the current maze; ignored while paused or between sub-levels.
    virtual void HandleDelta(float delta);
};
