#pragma once
// Position, rotation and scale of a scene object relative to its parent, with
// world-space accessors. World matrices are cached and rebuilt lazily.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/scene/Math.h"

namespace engine {

class SceneObject;

class Transform {
public:
    explicit Transform(SceneObject* owner);
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    SceneObject* gameObject() const { return _owner; }
    Transform* parent() const { return _parent; }
    const std::vector<Transform*>& children() const { return _children; }
    int childCount() const { return static_cast<int>(_children.size()); }
    Transform* GetChild(int index) const { return _children.at(index); }
    // Direct child by object name, or nullptr.
    Transform* Find(const std::string& name) const;

    // Keeps the world position, rotation and scale when worldPositionStays.
    void SetParent(Transform* parent, bool worldPositionStays = true);

    const Vec3& localPosition() const { return _localPosition; }
    const Quat& localRotation() const { return _localRotation; }
    const Vec3& localScale() const { return _localScale; }
    Vec3 localEulerAngles() const { return EulerFromQuat(_localRotation); }
    void SetLocalPosition(const Vec3& p);
    void SetLocalRotation(const Quat& q);
    void SetLocalEulerAngles(const Vec3& degrees) { SetLocalRotation(QuatFromEuler(degrees)); }
    void SetLocalScale(const Vec3& s);
    // Both at once: one change, one version bump (physics writes poses so).
    void SetLocalPositionAndRotation(const Vec3& p, const Quat& q);

    Vec3 position() const;
    Quat rotation() const;
    Vec3 eulerAngles() const { return EulerFromQuat(rotation()); }
    // Product of the scales up the hierarchy (exact when no parent is sheared).
    Vec3 lossyScale() const;
    void SetPosition(const Vec3& p);
    void SetRotation(const Quat& q);
    void SetEulerAngles(const Vec3& degrees) { SetRotation(QuatFromEuler(degrees)); }

    const Mat4& localToWorldMatrix() const;
    Mat4 worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }
    Vec3 TransformPoint(const Vec3& local) const;
    Vec3 InverseTransformPoint(const Vec3& world) const;
    Vec3 TransformDirection(const Vec3& local) const { return rotation() * local; }

    Vec3 right() const { return rotation() * Vec3(1, 0, 0); }
    Vec3 up() const { return rotation() * Vec3(0, 1, 0); }
    Vec3 forward() const { return rotation() * Vec3(0, 0, 1); }

    // Changes whenever this transform or an ancestor moves (or is
    // re-parented) and only then; lets physics and rendering skip objects
    // that did not change. Each change takes a new stamp from one counter,
    // larger than any before, and the version is the largest stamp up the
    // chain: a move costs one write however many descendants there are.
    std::uint64_t version() const { return VersionBelow(nullptr); }
    // The same over the chain from this transform up to ancestor, excluding
    // it: changes when this transform moves relative to ancestor.
    std::uint64_t VersionBelow(const Transform* ancestor) const {
        if (this == ancestor) return 0;
        std::uint64_t v = _stamp;
        for (const Transform* t = _parent; t != ancestor && t; t = t->_parent)
            v = t->_stamp > v ? t->_stamp : v;
        return v;
    }

private:
    friend class SceneObject;
    friend class Scene;
    void MarkDirty();
    void DetachFromParent();

    SceneObject* _owner;
    Transform* _parent = nullptr;
    std::vector<Transform*> _children;
    Vec3 _localPosition{0};
    Quat _localRotation{1, 0, 0, 0};
    Vec3 _localScale{1};
    mutable Mat4 _world{1};
    mutable std::uint64_t _worldVersion = 0;  // version() when _world was made
    std::uint64_t _stamp;
};

}  // namespace engine
