#pragma once
// A guide piece: a trigger volume that counts the balls passing through it,
// turned solid (and faded in) once its block has been passed.
#include "common/IPoolable.h"
#include "engine/scene/SceneObject.h"

class FollowPart : public IPoolable {
public:
    engine::Vec3 childOffset{0, 0, -4};
    engine::SceneObject* colliderPart = nullptr;
    engine::SceneObject* rendererContainerPart = nullptr;
    engine::SceneObject* rendererPart = nullptr;
    int collisions = 0;
    int appears = 0;

    bool CanRemove() override { return false; }
    void Update() override;

    void ReInit();
    void Init();
    void Rotate();
    void AddCollision() {
        collisions += 1;
        appears += 1;
    }
    void RemoveCollision() { collisions -= 1; }
    void Enable();
    // Blend of white (a = 0) and colour (a = 1); also slides the visible part in.
    void SetColor(const engine::Rgba& color, float a);

    // Bumped by every ReInit: an exit of a ball that entered before the
    // counters were cleared must not count against them.
    int round() const { return _round; }
    float alpha() const { return _alpha; }
    float targetAlpha() const { return _targetAlpha; }
    bool isRotated() const { return _isRotated; }

private:
    float _alpha = 0;
    float _targetAlpha = 0;
    bool _isRotated = false;
    int _round = 0;
};
