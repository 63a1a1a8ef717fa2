#pragma once
// The real game started in memory at a chosen level and cohort, for tests
// that look at what the scene builds.
#include <string>

#include "engine/platform/Preferences.h"
#include "engine/platform/PublisherService.h"
#include "engine/scene/Mesh.h"
#include "engine/scene/Transform.h"
#include "game/GameSystem.h"
#include "session/GameSession.h"
#include "storage/PrefKeys.h"
#include "support/Services.h"

namespace scene_test {

constexpr float kFrame = 1.0f / 60.0f;

struct SceneRun {
    SceneRun(int level, const std::string& cohort) {
        engine::Preferences::Open(":memory:");
        testing_support::ResetServices();
        engine::PublisherService::SetLaunchCohort(cohort);
        engine::Preferences::WriteInt(keys::Level, level);
        engine::Preferences::WriteInt(keys::MaxPassedLevel, level - 1);
        session.Start();
        session.Frame(kFrame);  // start-up: the level is prepared behind the map
    }
    ~SceneRun() { engine::Preferences::Open(":memory:"); }

    void Run(float seconds) {
        for (float t = 0; t < seconds; t += kFrame) session.Frame(kFrame);
    }

    GameSession session;
};

struct Box {
    engine::Vec3 min{1e30f}, max{-1e30f};
    void Add(engine::Vec3 p) {
        min = glm::min(min, p);
        max = glm::max(max, p);
    }
};

// The box of a mesh placed by `placed`, in the coordinates of `frame`.
inline Box BoxIn(const engine::Mesh& mesh, const engine::Transform& placed,
                 const engine::Transform& frame) {
    Box b;
    for (int i = 0; i < 8; ++i) {
        const engine::Vec3 corner((i & 1) ? mesh.boundsMax.x : mesh.boundsMin.x,
                                  (i & 2) ? mesh.boundsMax.y : mesh.boundsMin.y,
                                  (i & 4) ? mesh.boundsMax.z : mesh.boundsMin.z);
        b.Add(frame.InverseTransformPoint(placed.TransformPoint(corner)));
    }
    return b;
}

}  // namespace scene_test
