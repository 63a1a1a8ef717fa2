#pragma once
// Plays a clip written in code: each frame the clip poses the object at the
// animation's time, which advances at `speed` (0 holds the pose).
#include <functional>

#include "engine/scene/Component.h"

namespace engine {

class Animator : public Component {
public:
    float speed = 1;
    // Poses the object at time t (seconds since the animation began).
    std::function<void(SceneObject& object, float t)> clip;

    void Update() override;
    float time() const { return _time; }

private:
    float _time = 0;
};

}  // namespace engine
