#include "maze/Ball.h"

#include <algorithm>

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
    FollowPart* f = GuideOf(other);
    if (!f) return;
    f->AddCollision();
    _inside.emplace_back(f, f->round());
}

// A guide's counters are cleared when its sub-level starts (the balls are
// placed in the start piece then): an exit of an overlap that began before
// would take the count below the balls really inside, and the block would
// turn solid round balls still in it. Only exits of entries it counted.
void Ball::OnTriggerExit(engine::Collider* other) {
    FollowPart* f = GuideOf(other);
    if (!f) return;
    const auto it =
        std::find_if(_inside.begin(), _inside.end(), [f](const auto& e) { return e.first == f; });
    if (it == _inside.end()) return;
    const bool counted = it->second == f->round();
    _inside.erase(it);
    if (counted) f->RemoveCollision();
}
