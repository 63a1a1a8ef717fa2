/*
 * Turns changes of active flag or parent into component callbacks in two phases.
 * RefreshHierarchyActive first updates the flags of the whole subtree and records which objects
 * changed, parents before children; Propagate then tells the scene, so callbacks see a consistent
 * hierarchy.
 */
#include "engine/scene/SceneObject.h"

#include "engine/scene/Scene.h"

namespace engine {

SceneObject::SceneObject(Scene* scene, std::string n)
    : name(std::move(n)), _scene(scene), _transform(this) {}

SceneObject::~SceneObject() = default;

void SceneObject::Attach(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    // Must be set before OnComponentAdded, which may run Awake at once.
    raw->_object = this;
    _components.push_back(std::move(component));
    _scene->OnComponentAdded(raw);
}

void SceneObject::RefreshHierarchyActive(std::vector<SceneObject*>& changed) {
    const Transform* p = _transform.parent();
    const bool parentActive = p ? p->gameObject()->_activeInHierarchy : true;
    // Active only if its own flag and its parent's state both allow it; a root counts as having an
    // active parent.
    const bool now = _activeSelf && parentActive && !_destroyed;
    if (now != _activeInHierarchy) {
        _activeInHierarchy = now;
        changed.push_back(this);
    } else if (!now) {
        return;  // an inactive subtree stays inactive below
    }
    for (Transform* c : _transform.children()) c->gameObject()->RefreshHierarchyActive(changed);
}

static void Propagate(Scene& scene, const std::vector<SceneObject*>& changed) {
    for (SceneObject* o : changed) {
        // Reads the current state, since an earlier callback in this loop may have switched the
        // object again.
        if (o->activeInHierarchy())
            scene.OnObjectActivated(o);
        else
            scene.OnObjectDeactivated(o);
    }
}

void SceneObject::SetActive(bool active) {
    if (active == _activeSelf || _destroyed) return;
    _activeSelf = active;
    std::vector<SceneObject*> changed;
    RefreshHierarchyActive(changed);
    Propagate(*_scene, changed);
}

void SceneObject::OnParentChanged(bool wasActiveInHierarchy) {
    std::vector<SceneObject*> changed;
    if (wasActiveInHierarchy != _activeInHierarchy) changed.push_back(this);
    RefreshHierarchyActive(changed);
    Propagate(*_scene, changed);
    std::vector<Component*> comps;
    // Inactive objects are included, so their components hear of the new parent too.
    CollectInChildren(comps, true);
    for (Component* c : comps)
        if (!c->_destroyed) c->OnTransformParentChanged();
}

}  // namespace engine
