#pragma once
// The flow holds its screens through interfaces of its own; the scene fills
// each with one screen class, so tools and tests that need that class take it
// back here rather than cast wherever they reach it.
#include "game/GameMgr.h"
#include "game/GameSystem.h"
#include "ui/PlusLiveButton.h"
#include "ui/ScoreIncrementDisplayMgr.h"
#include "ui/SkipLevelButton.h"
#include "ui/UIMgr.h"

inline UIMgr* BuiltUIMgr(const GameSystem& system) { return static_cast<UIMgr*>(system.uiMgr); }

inline ScoreIncrementDisplayMgr* BuiltScorePopups(const GameMgr& game) {
    return static_cast<ScoreIncrementDisplayMgr*>(game.scoreIncrementDisplayMgr);
}

inline SkipLevelButton* BuiltSkipButton(const GameMgr& game) {
    return static_cast<SkipLevelButton*>(game.skipLevelButton);
}

inline PlusLiveButton* BuiltAddBallsButton(const GameMgr& game) {
    return static_cast<PlusLiveButton*>(game.addBallsButton);
}

inline PlusLiveButton* BuiltDoubleBallsButton(const GameMgr& game) {
    return static_cast<PlusLiveButton*>(game.doubleBallsButton);
}
