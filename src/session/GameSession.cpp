#include "session/GameSession.h"

#include "assembly/GameScene.h"
#include "engine/input/Input.h"
#include "engine/platform/LeaderboardService.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/PublisherService.h"
#include "game/GameMgr.h"
#include "game/GameSystem.h"
#include "game/LevelMgr.h"

GameSession::GameSession()
    : _physics(std::make_unique<engine::PhysicsWorld>()),
      _scene(std::make_unique<engine::Scene>(&_clock)) {
    // Balls ride in the maze's frame and feel its turn as a turning gravity:
    // any share of a real frame's inertia pressed a few balls through walls.
    _scene->SetPhysics(_physics.get());
}

GameSession::~GameSession() {
    _scene->Clear();
    _scene.reset();
}

void GameSession::Start() {
    RegisterGameScene();
    _scene->Load(kGameSceneName);
}

void GameSession::Frame(float dt) {
    const int ticks = _scene->StepsFor(dt);
    for (int i = 0; i < ticks; ++i) {
        _scene->Tick();
        engine::PublisherService::Tick(_clock.deltaTime());
        engine::LeaderboardService::Tick();
        engine::Input::EndTick();
    }
    engine::Preferences::Tick();
}

GameSystem* GameSession::gameSystem() const { return GameSystem::Find(*_scene); }

GameMgr* GameSession::gameMgr() const {
    GameSystem* s = gameSystem();
    return s ? s->gameMgr : nullptr;
}

LevelMgr* GameSession::levelMgr() const {
    GameMgr* g = gameMgr();
    return g ? g->levelMgr : nullptr;
}
