/*
 * Stores local values and derives world ones on demand. Each setter takes a fresh stamp, and
 * localToWorldMatrix rebuilds its cached matrix when the largest stamp up the chain differs from
 * the one it was built with, so moving a parent needs no visit to its children.
 */
#include "engine/scene/Transform.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/scene/SceneObject.h"

namespace engine {

Transform* Transform::Find(const std::string& name) const {
    for (Transform* c : _children)
        if (c->gameObject()->name == name) return c;
    return nullptr;
}

namespace {
// Shared by all transforms. The first stamp is 1, so a new transform never matches its
// _worldVersion of 0 and builds its matrix on first use.
std::uint64_t g_lastStamp = 0;
}  // namespace

Transform::Transform(SceneObject* owner) : _owner(owner), _stamp(++g_lastStamp) {}

void Transform::MarkDirty() { _stamp = ++g_lastStamp; }

void Transform::DetachFromParent() {
    if (!_parent) return;
    auto& siblings = _parent->_children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    _parent = nullptr;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == _parent) return;
    for (Transform* p = parent; p; p = p->_parent)
        if (p == this) return;  // would make a cycle
    // World values are read before the parent changes; afterwards they would describe the new
    // place.
    const Vec3 wp = position();
    const Quat wr = rotation();
    const Vec3 ws = lossyScale();
    const bool wasActive = _owner->activeInHierarchy();
    DetachFromParent();
    _parent = parent;
    if (parent) parent->_children.push_back(this);
    // Otherwise the local values stay and the object moves along to the new parent's space.
    if (worldPositionStays) {
        const Quat pr = parent ? parent->rotation() : Quat(1, 0, 0, 0);
        const Vec3 ps = parent ? parent->lossyScale() : Vec3(1);
        _localRotation = glm::inverse(pr) * wr;
        // Per axis: a world scale of 6 under a parent scale of 2 gives a local scale of 3.
        _localScale = ws / ps;
        _localPosition = parent ? parent->InverseTransformPoint(wp) : wp;
    }
    // Must precede OnParentChanged, whose callbacks may read the new world matrix.
    MarkDirty();
    _owner->OnParentChanged(wasActive);
}

void Transform::SetLocalPosition(const Vec3& p) {
    _localPosition = p;
    MarkDirty();
}
void Transform::SetLocalRotation(const Quat& q) {
    _localRotation = q;
    MarkDirty();
}
void Transform::SetLocalPositionAndRotation(const Vec3& p, const Quat& q) {
    _localPosition = p;
    _localRotation = q;
    MarkDirty();
}
void Transform::SetLocalScale(const Vec3& s) {
    _localScale = s;
    MarkDirty();
}

const Mat4& Transform::localToWorldMatrix() const {
    const std::uint64_t v = version();
    if (v != _worldVersion) {
        // Read from right to left: scale, then rotate, then translate.
        Mat4 local = glm::translate(Mat4(1), _localPosition) * glm::mat4_cast(_localRotation) *
                     glm::scale(Mat4(1), _localScale);
        _world = _parent ? _parent->localToWorldMatrix() * local : local;
        _worldVersion = v;
    }
    return _world;
}

Vec3 Transform::position() const { return Vec3(localToWorldMatrix()[3]); }

Quat Transform::rotation() const {
    return _parent ? _parent->rotation() * _localRotation : _localRotation;
}

Vec3 Transform::lossyScale() const {
    return _parent ? _parent->lossyScale() * _localScale : _localScale;
}

void Transform::SetPosition(const Vec3& p) {
    SetLocalPosition(_parent ? _parent->InverseTransformPoint(p) : p);
}

void Transform::SetRotation(const Quat& q) {
    // Solves parent * local = q for the local rotation.
    SetLocalRotation(_parent ? glm::inverse(_parent->rotation()) * q : q);
}

Vec3 Transform::TransformPoint(const Vec3& local) const {
    // The 1 in w lets the translation apply, as it should for a point.
    return Vec3(localToWorldMatrix() * glm::vec4(local, 1));
}

Vec3 Transform::InverseTransformPoint(const Vec3& world) const {
    return Vec3(glm::inverse(localToWorldMatrix()) * glm::vec4(world, 1));
}

}  // namespace engine
