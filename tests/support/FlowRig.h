/*
 * Lets a test drive GameSystem and then read back, in order, what it asked of the level and the
 * map. Both recorders append to the one log in FlowRig, so the order of calls between them can be
 * checked as well as the calls themselves. The screens come from UiRig and are real, so their
 * state is read from the objects, not from the log.
 */
#pragma once
// GameSystem wired to the real screen manager and level keeper, with a
// level play manager and a map that only record what they are asked.
#include <string>
#include <vector>

#include "engine/scene/Scene.h"
#include "game/GameMgr.h"
#include "game/GameSystem.h"
#include "game/LevelMgr.h"
#include "progression/MapFeature.h"
#include "support/UiRig.h"

namespace testing_support {

using CallLog = std::vector<std::string>;

struct RecordingGameMgr : GameMgr {
    // Must be set before the first call, as the overrides use it unchecked; FlowRig does so right
    // after creating the component.
    CallLog* log = nullptr;
    bool paused = false;
    // Deltas that reached a running (not paused) level.
    std::vector<float> turned;
    void Init(bool isContinue) override {
        log->push_back(isContinue ? "Init(true)" : "Init(false)");
        paused = false;
    }
    void Pause() override {
        log->push_back("Pause");
        paused = true;
    }
    void Resume() override {
        log->push_back("Resume");
        paused = false;
    }
    void HandleDelta(float delta) override {
        log->push_back("Delta");
        // The log notes a delta even while paused, but turned does not. Pause, a delta of 5,
        // Resume, a delta of 3 leaves two "Delta" entries and turned holding only 3.
        if (!paused) turned.push_back(delta);
    }
};

struct RecordingMap : MapFeature {
    CallLog* log = nullptr;
    bool enabled = true;
    void Init() override { log->push_back("Map.Init"); }
    bool IsEnabled() const override { return enabled; }
    void Construct(int level) override {
        log->push_back("Map.Construct(" + std::to_string(level) + ")");
    }
    void Hide() override { log->push_back("Map.Hide"); }
};

struct FlowRig {
    explicit FlowRig(engine::Scene& scene, bool mapEnabled = true) : ui(scene) {
        levelMgr = scene.CreateObject("LevelMgr")->AddComponent<LevelMgr>();
        gameMgr = scene.CreateObject("GameMgr")->AddComponent<RecordingGameMgr>();
        gameMgr->levelMgr = levelMgr;
        gameMgr->log = &log;
        map = scene.CreateObject("MapFeature")->AddComponent<RecordingMap>();
        map->log = &log;
        map->enabled = mapEnabled;
        system = scene.CreateObject("GameSystem")->AddComponent<GameSystem>();
        system->gameMgr = gameMgr;
        system->uiMgr = ui.ui;
        system->mapFeature = map;
    }

    // The recorders keep this member's address, so the rig has to stay in place while the scene
    // can still call them; a copy's recorders would go on writing to the first rig's log.
    CallLog log;
    UiRig ui;
    LevelMgr* levelMgr = nullptr;
    RecordingGameMgr* gameMgr = nullptr;
    RecordingMap* map = nullptr;
    GameSystem* system = nullptr;
};

}  // namespace testing_support
