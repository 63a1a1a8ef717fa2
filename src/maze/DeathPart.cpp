/*
 * One timer, _tl, drives the hazard: Update advances it, and ApplyPhase derives both the collider
 * and the alpha from it. PreInit leaves the piece invisible with its collider off, and Update does
 * nothing until Init starts the cycle.
 */
#include "maze/DeathPart.h"

#include "common/Palette.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Scene.h"
#include "maze/PhysicsLinks.h"

float DeathPart::hiddenTime = 2.5f;
float DeathPart::fadeInTime = 0.5f;
float DeathPart::deadlyTime = 1.4f;
float DeathPart::fadeOutTime = 0.5f;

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
    // Starts halfway through the hidden phase, so with the default lengths the first fade begins
    // after 1.25 s.
    _tl = hiddenTime * 0.5f;
    ApplyPhase();
}

bool DeathPart::IsDeadly() const {
    return hiddenTime + fadeInTime < _tl && _tl < hiddenTime + fadeInTime + deadlyTime;
}

void DeathPart::Update() {
    if (!_isInit) return;
    _tl += scene().clock().deltaTime();
    const float cycle = hiddenTime + fadeInTime + deadlyTime + fadeOutTime;
    // Subtracting keeps the overshoot, so the cycle does not drift: 4.95 becomes 0.05.
    if (_tl >= cycle) _tl -= cycle;
    ApplyPhase();
}

void DeathPart::ApplyPhase() {
    const float in = hiddenTime, deadly = hiddenTime + fadeInTime,
                out = hiddenTime + fadeInTime + deadlyTime, end = out + fadeOutTime;
    bool collider;
    float a;
    if (_tl < in) {
        collider = false;
        a = 0;
    } else if (_tl < deadly) {
        collider = false;
        a = (_tl - in) / fadeInTime;
    } else if (_tl < out) {
        collider = true;
        a = 1;
    } else if (_tl < end) {
        collider = false;
        // Falls from 1 to 0: at 4.65 s, with the end at 4.9, alpha is 0.5.
        a = (end - _tl) / fadeOutTime;
    } else {
        // Reached when one long frame leaves _tl past the end even after the wrap; collider and
        // alpha stay as they were.
        return;
    }
    physics_links::SetBoxColliderEnabled(gameObject(), collider);
    SetAlpha(a);
}
