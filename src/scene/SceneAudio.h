#pragma once
// The game's sounds and the player's sound switch on the start menu.
#include "engine/scene/Scene.h"
#include "scene/SceneInterface.h"

class GameSystem;

void BuildSound(engine::Scene& s, const GameInterface& ui, GameSystem* system);
