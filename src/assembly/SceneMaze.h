#pragma once
// The mazes of a level: three Maze slots with their pools and templates,
// the shared ball pool, the keeper column and the ending decorations.
#include <vector>

#include "assembly/SceneAssets.h"
#include "engine/scene/Scene.h"
#include "maze/MazePoolSizes.h"

class Maze;
class Pool;

struct MazeWorld {
    std::vector<Maze*> mazes;
    Pool* ballsPool = nullptr;
    engine::SceneObject* keeper = nullptr;
    engine::SceneObject* tubeEnding = nullptr;
    engine::SceneObject* bowlEnding = nullptr;
    engine::SceneObject* scalesEnding = nullptr;
};

MazeWorld BuildMazeWorld(engine::Scene& scene, const SceneAssets& assets,
                         const MazePoolSizes& sizes = {});
// One maze slot with its pools (the ball pool is shared and given).
Maze* BuildMaze(engine::Scene& scene, const SceneAssets& assets, const std::string& name,
                Pool* ballsPool, const MazePoolSizes& sizes);
engine::Template BallTemplate(const SceneAssets& assets);
