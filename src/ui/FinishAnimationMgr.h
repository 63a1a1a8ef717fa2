#pragma once
// The finish celebration: 200 paper pieces from the bottom corners, or the
// confetti effect for the cohort::FinishFX cohort.
#include "common/Pool.h"
#include "engine/scene/SceneObject.h"
#include "game/FinishAnimation.h"

class FinishAnimationMgr : public engine::Component, public FinishAnimation {
public:
    engine::SceneObject* confetti = nullptr;
    Pool* finishAnimationParts = nullptr;

    void Init() override;
};
