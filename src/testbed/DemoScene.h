#pragma once
// "RenderDemo": a scene built only from engine parts that exercises the
// renderer and the interface the way the game will (a ring maze stand-in,
// up to 500 lit balls, light, shadows, sky, fog, confetti, a canvas with
// texts, images, fills, a button and an input field). Used by
// `mazegame --scene RenderDemo`, the render tests and the benchmark.
#include "engine/scene/Scene.h"

inline constexpr const char* kDemoScene = "RenderDemo";

struct DemoConfig {
    int rings = 3;  // ring walls; 6 reaches radius 32 like a boss maze
    int balls = 500;
    bool interface = true;  // the full canvas
    bool confetti = true;
    bool spin = true;  // the maze turns slowly
};

void BuildDemoScene(engine::Scene& scene, const DemoConfig& config);
void RegisterDemoScene();
