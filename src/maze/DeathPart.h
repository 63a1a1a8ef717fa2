#pragma once
// A hazard: hidden, fading in, deadly, fading out, over and over (4.9 s).
#include "common/IPoolable.h"

class DeathPart : public IPoolable {
public:
    // Phase lengths, seconds.
    static float hiddenTime, fadeInTime, deadlyTime, fadeOutTime;

    void PreInit();
    void Init();
    bool IsDeadly() const;
    bool CanRemove() override { return false; }
    void Update() override;

    float timeInCycle() const { return _tl; }

private:
    void ApplyPhase();
    void SetAlpha(float a);
    float _tl = 0;
    bool _isInit = false;
};
