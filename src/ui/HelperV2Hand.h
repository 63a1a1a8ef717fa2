#pragma once
// Second tutorial hint: a hand that swings right and back, rests, swings
// left and back and rests again, along an arc, over a 2.5-second cycle.
// Positions are local interface units relative to the image's parent.
#include "engine/scene/Component.h"

class HelperV2Hand : public engine::Component {
public:
    static constexpr float kCycle = 2.5f;

    // Restarts the cycle and places the hand.
    void Start() override;
    // Advances the cycle by the frame time and places the hand.
    void Update() override;

    // Sideways offset of the hand (-300 to 300) at time x of the cycle.
    static float OffsetAt(float x);
    float time() const { return _t; }

private:
    void Place();
    void SetOffset(float ox);

    float _t = 0;
};
