/*
 * Switches the game between home, map, game and finish, setting the state together with the
 * matching screen and telling GameMgr to prepare, pause or resume. Start prepares the level before
 * it may open the map, because InitMap pauses that level and reads its number. The pointers to the
 * other parts must be set before Start.
 */
#include "game/GameSystem.h"

#include "engine/platform/LeaderboardService.h"
#include "engine/platform/PublisherService.h"
#include "engine/scene/Scene.h"
#include "game/GameMgr.h"
#include "game/GameScreens.h"
#include "game/LevelMgr.h"

GameSystem* GameSystem::Find(const engine::Scene& scene) {
    engine::SceneObject* o = scene.FindWithTag(kTag);
    return o ? o->GetComponent<GameSystem>() : nullptr;
}

void GameSystem::Awake() {
    scene().targetFrameRate = 60;
    gameObject()->tag = kTag;
}

void GameSystem::Start() {
    InitGame(false);
    mapFeature->Init();
    if (mapFeature->IsEnabled()) InitMap();
    engine::PublisherService::ShowBannerAd();
    engine::LeaderboardService::SignIn([](bool) {});
}

void GameSystem::InitGame(bool isContinue) {
    _gameState = GameState::home;
    gameMgr->Init(isContinue);
    uiMgr->ShowStartMenu();
    uiMgr->ToggleSettingsButton(1);
}

void GameSystem::InitMap() {
    gameMgr->Pause();
    _gameState = GameState::map;
    uiMgr->ShowMap();
    mapFeature->Construct(gameMgr->levelMgr->GetLevel());
}

void GameSystem::StartLevel() {
    _gameState = GameState::home;
    mapFeature->Hide();
    uiMgr->ShowStartMenu();
    gameMgr->Resume();
}

void GameSystem::HandleDelta(float delta) {
    if (_gameState == GameState::home) {
        _gameState = GameState::game;
        uiMgr->ShowGameMenu();
    }
    // Passed on in every state; while the map is open GameMgr is paused and does not turn the
    // maze.
    gameMgr->HandleDelta(delta);
}

void GameSystem::FinishGame(bool) {
    // A repeated call must not show the menu again.
    if (_gameState == GameState::finish) return;
    uiMgr->ShowFinishMenu();
    _gameState = GameState::finish;
}
