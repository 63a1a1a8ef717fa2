/*
 * A pooled text started by either Init, for a number or a ready-made string, and handed back
 * through CanRemove once its time is up.
 */
#pragma once
// One rising "+N" (or notification) text; lives one second.
#include <string>

#include "common/IPoolable.h"

class ScoreIncrementOutput : public IPoolable {
public:
    void Init(int value);
    void Init(const std::string& value);
    // Exactly 1 still counts as alive.
    bool CanRemove() override { return _tl > 1; }
    void Update() override;

    float offsetX() const { return _ox; }

private:
    void Start(const std::string& text, float fontSize, float oy);
    void Apply(float t);
    float _tl = 0;
    float _ox = 0;
    float _oy = 0;
};
