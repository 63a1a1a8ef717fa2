#include "maze/DeathPart.h"

#include "common/Palette.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Scene.h"
#include "maze/PhysicsLinks.h"

float DeathPart::st1 = 2.5f;
float DeathPart::st2 = 0.5f;
float DeathPart::st3 = 1.4f;
float DeathPart::st4 = 0.5f;

void DeathPart::SetAlpha(float a) {
    if (auto* r = gameObject()->GetComponent<engine::MeshRenderer>()) {
        engine::Rgba c = Palette::deathPartColor;
        c.a = a;
        r->material()->SetColor(c);
    }
}

void DeathPart::PreInit() {
    _isInit = false;
    physics_links::SetBoxColliderEnabled(gameObject(), false);
    SetAlpha(0);
}

void DeathPart::Init() {
    _isInit = true;
    _tl = st1 * 0.5f;
    ApplyPhase();
}

bool DeathPart::IsDeadly() const { return st1 + st2 < _tl && _tl < st1 + st2 + st3; }

void DeathPart::Update() {
    if (!_isInit) return;
    _tl += scene().clock().deltaTime();
    const float cycle = st1 + st2 + st3 + st4;
    if (_tl >= cycle) _tl -= cycle;
    ApplyPhase();
}

void DeathPart::ApplyPhase() {
    const float in = st1, deadly = st1 + st2, out = st1 + st2 + st3, end = out + st4;
    bool collider;
    float a;
    if (_tl < in) {
        collider = false;
        a = 0;
    } else if (_tl < deadly) {
        collider = false;
        a = (_tl - in) / st2;
    } else if (_tl < out) {
        collider = true;
        a = 1;
    } else if (_tl < end) {
        collider = false;
        a = (end - _tl) / st4;
    } else {
        return;
    }
    physics_links::SetBoxColliderEnabled(gameObject(), collider);
    SetAlpha(a);
}
