#include "autoplay/LeakWatch.h"

#include <cmath>

#include "maze/Ball.h"
#include "maze/Maze.h"

using engine::Vec2;
using engine::Vec3;

namespace {

// The grid's own error: a diagonal step and the cells either side.
constexpr float kGridSlack = 0.75f;

}  // namespace

void LeakWatch::Reset(const Maze& maze) {
    _map.Build(maze);
    _tracks.clear();
    _leaks = 0;
    keeperZ = 0;
    keeperHalf = 0;
    if (const engine::SceneObject* plate = maze.frontKeeper) {
        keeperZ = std::abs(plate->transform()->localPosition().z);
        keeperHalf = plate->transform()->localScale().x / 2;
    }
}

void LeakWatch::Observe(const Maze& maze) {
    if (_map.empty()) Reset(maze);
    // A guide block that turned solid changes the way out of every ball
    // without moving one: each is judged afresh from where it is now.
    if (_map.Refresh(maze))
        for (auto& [ball, track] : _tracks) {
            track.d = -1;
            track.shut = false;
        }
    const engine::Transform* mt = maze.transform();
    for (const Ball* b : maze.ballsList) {
        if (!b->gameObject()->activeInHierarchy()) continue;
        Observe(b, mt->InverseTransformPoint(b->transform()->position()));
    }
}

void LeakWatch::Observe(const void* ball, Vec3 local) {
    auto [it, fresh] = _tracks.try_emplace(ball, Track{local, -1, 0});
    Track& t = it->second;
    const Vec3 was = t.p;
    t.p = local;
    if (fresh || t.leaked) return;
    // Through a plate: its inner face crossed within the plate's square.
    const auto within = [this](Vec3 p) {
        return std::abs(p.x) < keeperHalf && std::abs(p.y) < keeperHalf;
    };
    if (keeperZ > 0 && std::abs(was.z) <= keeperZ && std::abs(local.z) > keeperZ && within(was) &&
        within(local)) {
        ++_leaks;
        t.leaked = true;  // one ball counts once
        return;
    }
    // Beyond the plates the walls do not reach; off the grid it has gone.
    const int raw = _map.Cell({local.x, local.y});
    if (std::abs(local.z) > keeperZ || raw < 0) {
        t.d = -1;
        return;
    }
    // Out of a pocket no corridor leads to, straight into the corridor: only
    // through a wall (a solid guide piece behind the ball, say). A ball seen
    // inside a wall's margin is judged where it comes out.
    if (_map.Pocket(raw)) {
        t.shut = true;
        t.d = -1;
        return;
    }
    if (t.shut) {
        if (_map.Wall(raw)) return;
        ++_leaks;
        t.leaked = true;
        return;
    }
    const int cell = _map.Snap(raw);
    if (cell < 0) return;  // deep in a wall: judged where it comes out
    const float d = _map.Distance(cell);
    const float miss = glm::length(Vec2(local) - _map.CellCentre(cell));
    if (t.d >= 0) {
        const float moved = glm::length(Vec2(local) - Vec2(t.at));
        if (std::abs(d - t.d) > moved + miss + t.miss + kGridSlack) {
            ++_leaks;
            t.leaked = true;
            return;
        }
    }
    t.at = local;
    t.d = d;
    t.miss = miss;
}
