#include "game/GameMgr.h"

// Placeholders until the level-play work completes the class.
void GameMgr::Init(bool) {}
void GameMgr::Pause() {}
void GameMgr::Resume() {}
void GameMgr::HandleDelta(float) {}
