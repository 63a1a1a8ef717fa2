#pragma once
// The bar that follows a level's sub-levels, as the level manager drives it.
// The bar itself belongs to the progression above the flow.
class LevelProgressDisplay {
public:
    virtual ~LevelProgressDisplay() = default;
    virtual void Show() = 0;
    virtual void Init(int level, int checkpointsCnt) = 0;
    virtual void IncProgress() = 0;
    // A level taken up again with `passed` sub-levels behind it: their
    // checkpoints as they were left, done, with no appear sequence to play.
    virtual void ResumeProgress(int passed) = 0;
    // Sub-levels passed so far.
    virtual int progress() const = 0;
};
