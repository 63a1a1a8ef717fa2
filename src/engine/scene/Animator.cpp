/*
 * Advances time before posing, so the first pose is already one step in.
 */
#include "engine/scene/Animator.h"

#include "engine/scene/Scene.h"

namespace engine {

void Animator::Update() {
    if (!clip || speed == 0) return;
    _time += scene().clock().deltaTime() * speed;
    clip(*gameObject(), _time);
}

}  // namespace engine
