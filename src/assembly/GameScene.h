#pragma once
// The one scene of the game. The builder is the only place that knows how
// objects are wired, which templates exist and how large each pool is.
#include "engine/scene/Scene.h"

inline constexpr const char* kGameSceneName = "SampleScene";

// Registers the builder under "SampleScene"; safe to call more than once.
void RegisterGameScene();
void BuildGameScene(engine::Scene& scene);
