#pragma once
// A ball: a pooled dynamic sphere chained to its neighbour by a spring.
#include <utility>
#include <vector>

#include "common/IPoolable.h"
#include "engine/scene/SceneObject.h"

class DeathPart;
class FollowPart;

class Ball : public IPoolable {
public:
    void Init();
    void SetColor(const engine::Rgba& color);
    void ForceRemove();
    bool CanRemove() override;
    void CheckDeath(DeathPart* part);
    bool IsKilled() const { return _isKilled; }
    void Revive();

    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;

private:
    bool _forceRemove = false;
    bool _isKilled = false;
    // Guide pieces this ball is inside, with the piece's round at entry.
    std::vector<std::pair<FollowPart*, int>> _inside;
};
