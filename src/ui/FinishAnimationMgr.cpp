/*
 * Starts the finish effect once per Init call, choosing by cohort between one scene effect and
 * pooled pieces thrown from both sides.
 */
#include "ui/FinishAnimationMgr.h"

#include "common/Cohort.h"
#include "ui/FinishAnimationPart.h"

void FinishAnimationMgr::Init() {
    if (HasCohortFlag(cohort::FinishFX)) {
        if (confetti) {
            // Switched off first, so an effect left active still gets a fresh activation.
            confetti->SetActive(false);
            confetti->SetActive(true);
        }
        return;
    }
    if (!finishAnimationParts) return;
    finishAnimationParts->Init();
    for (int side : {1, -1})
        for (int i = 0; i < 100; ++i) {
            auto* p = finishAnimationParts->Get<FinishAnimationPart>();
            if (!p) return;
            p->transform()->SetLocalPosition({-800.0f * side, -800, 0});
            p->Init(side);
        }
}
