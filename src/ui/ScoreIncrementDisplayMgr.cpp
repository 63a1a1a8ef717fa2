/*
 * Init empties the queue, callers overwrite the two waiting slots, and Update turns whatever is
 * there into pooled texts when the countdown runs out.
 */
#include "ui/ScoreIncrementDisplayMgr.h"

#include "engine/scene/Scene.h"
#include "ui/ScoreIncrementOutput.h"

void ScoreIncrementDisplayMgr::Init() {
    if (scoreIncrementPool) scoreIncrementPool->Init();
    _toAdd = 0;
    _tl = 0;
    _notification.clear();
}

void ScoreIncrementDisplayMgr::Update() {
    _tl -= scene().clock().deltaTime();
    if (_tl >= 0) return;
    // Zero means nothing is waiting, so an increment of zero or less is not shown.
    if (_toAdd > 0) {
        if (auto* p =
                scoreIncrementPool ? scoreIncrementPool->Get<ScoreIncrementOutput>() : nullptr)
            p->Init(_toAdd);
        // Cleared even when the pool gave no object: that request is dropped, not retried.
        _toAdd = 0;
    }
    if (!_notification.empty()) {
        if (auto* p =
                scoreIncrementPool ? scoreIncrementPool->Get<ScoreIncrementOutput>() : nullptr)
            p->Init(_notification);
        _notification.clear();
    }
    _tl = 0.025f;
}
