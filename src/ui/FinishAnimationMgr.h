#pragma once
// The finish celebration: 200 paper pieces from the bottom corners, or the
// confetti effect for the "FinishFX" cohort.
#include "common/Pool.h"
#include "engine/scene/SceneObject.h"

class FinishAnimationMgr : public engine::Component {
public:
    engine::SceneObject* confetti = nullptr;
    Pool* finishAnimationParts = nullptr;

    void Init();
};
