#include "maze/Ball.h"

#include "engine/render/MeshRenderer.h"
#include "maze/DeathPart.h"
#include "maze/FollowPart.h"
#include "maze/PhysicsLinks.h"

void Ball::Init() {
    physics_links::StopBody(gameObject());
    _forceRemove = false;
    _isKilled = false;
}

void Ball::SetColor(const engine::Rgba& color) {
    if (auto* r = gameObject()->GetComponent<engine::MeshRenderer>())
        r->material()->SetColor(color);
}

void Ball::ForceRemove() {
    gameObject()->SetActive(false);
    _forceRemove = true;
}

bool Ball::CanRemove() { return transform()->position().y < -1000 || _forceRemove; }

void Ball::CheckDeath(DeathPart* part) {
    if (!part->IsDeadly()) return;
    gameObject()->SetActive(false);
    _isKilled = true;
}

void Ball::Revive() {
    gameObject()->SetActive(true);
    _isKilled = false;
}

// The guide piece of a collider: on its own object, else on its parent only.
static FollowPart* GuideOf(engine::Collider* other) {
    engine::SceneObject* o = physics_links::ColliderObject(other);
    if (!o) return nullptr;
    if (auto* f = o->GetComponent<FollowPart>()) return f;
    engine::Transform* parent = o->transform()->parent();
    return parent ? parent->gameObject()->GetComponent<FollowPart>() : nullptr;
}

void Ball::OnTriggerEnter(engine::Collider* other) {
    if (FollowPart* f = GuideOf(other)) f->AddCollision();
}

void Ball::OnTriggerExit(engine::Collider* other) {
    if (FollowPart* f = GuideOf(other)) f->RemoveCollision();
}
