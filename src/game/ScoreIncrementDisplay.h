#pragma once
// The "+N" popups that follow the score, as the game flow feeds them.
class ScoreIncrementDisplay {
public:
    virtual ~ScoreIncrementDisplay() = default;
    // Clears the popups for a new level.
    virtual void Init() = 0;
    virtual void AddIncrement(int value) = 0;
};
