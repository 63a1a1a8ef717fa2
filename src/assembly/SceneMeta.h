#pragma once
// The meta features in the scene: idle income, skins, the developer
// settings panel, clouds and the moving light, the tutorial hints, and the
// level map with its nodes, marbles and list.
#include "assembly/SceneAssets.h"
#include "assembly/SceneInterface.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/scene/Scene.h"

class GameSystem;
class GameMgr;
class LevelMgr;
class UIMgr;
class IncrementalFeature;
class MapFeature;

struct MetaWiring {
    GameSystem* system = nullptr;
    GameMgr* gameMgr = nullptr;
    LevelMgr* levelMgr = nullptr;
    UIMgr* uiMgr = nullptr;
    IncrementalFeature* income = nullptr;
    MapFeature* map = nullptr;
    engine::Camera* camera = nullptr;
    engine::Light* light = nullptr;
    engine::SceneObject* background = nullptr;
};

void BuildMetaFeatures(engine::Scene& scene, const SceneAssets& assets, GameInterface& ui,
                       const MetaWiring& w);
void BuildLevelMap(engine::Scene& scene, const SceneAssets& assets, GameInterface& ui,
                   const MetaWiring& w);
