/*
 * Holds one transform and owns a list of components, and looks components up by type with
 * dynamic_cast. Adding one goes through Attach, which hands it to the scene for Awake and
 * OnEnable, while the scene sets the destroyed state and frees the object later.
 */
#pragma once
// A node of the scene graph: name, tag, active flag, transform and components.
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

namespace engine {

class Scene;

class SceneObject {
public:
    SceneObject(Scene* scene, std::string name);
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;
    ~SceneObject();

    std::string name;
    std::string tag;

    Scene& scene() const { return *_scene; }
    Transform* transform() { return &_transform; }
    const Transform* transform() const { return &_transform; }

    // The object's own switch; it can be true while an inactive parent keeps activeInHierarchy
    // false.
    bool activeSelf() const { return _activeSelf; }
    bool activeInHierarchy() const { return _activeInHierarchy; }
    void SetActive(bool active);
    // True from Scene::Destroy on, though the memory remains until the scene frees it.
    bool destroyed() const { return _destroyed; }

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = owned.get();
        Attach(std::move(owned));
        return raw;
    }

    // Returns the first match in the order of adding, or nullptr. T may also be a base class of
    // the component.
    template <class T>
    T* GetComponent() const {
        for (auto& c : _components)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }

    // Depth first, this object included; inactive objects only when asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) {
        // An inactive object hides its whole subtree, as nothing below it can be active.
        if (!includeInactive && !_activeInHierarchy) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (Transform* c : _transform.children())
            if (T* t = c->gameObject()->template GetComponentInChildren<T>(includeInactive))
                return t;
        return nullptr;
    }

    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) {
        std::vector<T*> out;
        CollectInChildren(out, includeInactive);
        return out;
    }

    const std::vector<std::unique_ptr<Component>>& components() const { return _components; }

private:
    friend class Transform;
    friend class Scene;
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) {
        // Appends to the caller's list, so one vector serves the entire recursion.
        if (!includeInactive && !_activeInHierarchy) return;
        for (auto& c : _components)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (Transform* c : _transform.children())
            c->gameObject()->CollectInChildren(out, includeInactive);
    }
    void Attach(std::unique_ptr<Component> component);
    void OnParentChanged(bool wasActiveInHierarchy);
    void RefreshHierarchyActive(std::vector<SceneObject*>& changed);

    Scene* _scene;
    // Declared before _components, so it is destroyed after them and component destructors can
    // still reach it.
    Transform _transform;
    std::vector<std::unique_ptr<Component>> _components;
    bool _activeSelf = true;
    bool _activeInHierarchy = true;
    bool _destroyed = false;
};

}  // namespace engine
