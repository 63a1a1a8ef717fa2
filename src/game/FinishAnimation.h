#pragma once
// The celebration the game flow starts when a level is finished.
class FinishAnimation {
public:
    virtual ~FinishAnimation() = default;
    virtual void Init() = 0;
};
