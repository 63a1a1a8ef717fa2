#pragma once
// One running game: the clock, the physics world and the scene, advanced one
// frame at a time by whoever drives it (a desktop loop, a headless run, a
// browser's animation callback, a test).
#include <memory>

#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Clock.h"
#include "engine/scene/Scene.h"

class GameSystem;
class GameMgr;
class LevelMgr;

class GameSession {
public:
    GameSession();
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    // Builds "SampleScene" (the game starts on the level map).
    void Start();
    // Logic, physics and the services for one display frame of dt seconds:
    // as many ticks of one fixed step as dt asks (Scene::StepsFor). Input fed
    // before the call is seen by its first tick.
    void Frame(float dt);

    engine::Scene& scene() { return *_scene; }
    engine::Clock& clock() { return _clock; }
    engine::PhysicsWorld& physics() { return *_physics; }
    GameSystem* gameSystem() const;
    GameMgr* gameMgr() const;
    LevelMgr* levelMgr() const;

private:
    engine::Clock _clock;
    std::unique_ptr<engine::PhysicsWorld> _physics;
    std::unique_ptr<engine::Scene> _scene;
};
