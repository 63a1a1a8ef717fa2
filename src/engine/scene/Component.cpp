/*
 * Connects a component to its object's scene, passing on enable changes and sequences.
 */
#include "engine/scene/Component.h"

#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

namespace engine {

Transform* Component::transform() const { return _object->transform(); }
Scene& Component::scene() const { return _object->scene(); }

bool Component::isActiveAndEnabled() const {
    return _enabled && _object && _object->activeInHierarchy() && !_destroyed;
}

void Component::SetEnabled(bool enabled) {
    if (enabled == _enabled) return;
    // Set before the scene is told, so isActiveAndEnabled() already gives the new answer inside
    // the callbacks.
    _enabled = enabled;
    // An inactive or not yet awakened component only records the flag.
    if (!_object || !_object->activeInHierarchy() || !_awakened) return;
    if (enabled)
        scene().Enable(this);
    else
        scene().Disable(this);
}

void Component::StartSequence(Sequence sequence) {
    if (!isActiveAndEnabled()) return;  // a sequence needs a live owner
    scene().sequences().Start(this, std::move(sequence));
}

void Component::StopAllSequences() {
    if (_object) scene().sequences().StopAll(this);
}

}  // namespace engine
