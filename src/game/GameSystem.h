#pragma once
// Top of the game: holds the GameState, and every change of screen passes
// through it. Drives the level play manager, the screen manager and the map.
// Exactly one lives in the scene, on an object tagged "GameSystem".
#include "common/GameStateView.h"
#include "engine/scene/Component.h"
#include "game/MapScreen.h"

namespace engine {
class Scene;
}
class GameMgr;
class GameScreens;

class GameSystem : public engine::Component, public GameStateView {
public:
    static constexpr const char* kTag = "GameSystem";

    GameMgr* gameMgr = nullptr;
    GameScreens* uiMgr = nullptr;
    MapScreen* mapFeature = nullptr;

    // The scene's GameSystem, found by its tag; nullptr when there is none.
    static GameSystem* Find(const engine::Scene& scene);

    // Asks for 60 frames per second and tags its object.
    void Awake() override;
    // Prepares the stored level, opens the map when enabled, asks for the
    // banner advert and signs in to the leaderboard.
    void Start() override;

    GameState GetGameState() const override { return _gameState; }
    // Prepares the level behind the start menu (isContinue keeps the
    // running score); state home.
    void InitGame(bool isContinue);
    // Pauses the level and opens the map; state map. Any state.
    void InitMap();
    // Closes the map and returns to the prepared level; state home.
    void StartLevel();
    // Enters game on the first delta; passes every delta on.
    void HandleDelta(float delta);
    // Shows the finish menu once; state finish. isSuccess is not consulted.
    void FinishGame(bool isSuccess);

private:
    GameState _gameState = GameState::home;
};
