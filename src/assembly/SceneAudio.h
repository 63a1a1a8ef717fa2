#pragma once
// The game's sounds and the player's sound switch on the start menu.
#include "assembly/SceneInterface.h"
#include "engine/scene/Scene.h"

class GameSystem;

void BuildSound(engine::Scene& s, const GameInterface& ui, GameSystem* system);
