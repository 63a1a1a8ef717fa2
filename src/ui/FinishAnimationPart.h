#pragma once
// One paper piece of the finish celebration: flies straight, spinning, 2 s.
#include "common/IPoolable.h"

class FinishAnimationPart : public IPoolable {
public:
    void Init(int dir);
    bool CanRemove() override { return _tl < 0; }
    void Update() override;

    float power() const { return _power; }
    float angle() const { return _angle; }

private:
    float _tl = 0;
    float _power = 0;
    float _angle = 0;
    int _dir = 1;
};
