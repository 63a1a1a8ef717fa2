/*
 * Gives a paper piece a random hue, speed and angle, then moves and turns it each frame while
 * counting down the time that CanRemove checks.
 */
#include "ui/FinishAnimationPart.h"

#include <cmath>

#include "engine/platform/SeededRandom.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Graphic.h"

using engine::SeededRandom;

void FinishAnimationPart::Init(int dir) {
    const float hue = SeededRandom::RangeFloat(0, 1);
    if (auto* img = gameObject()->GetComponent<engine::Image>())
        img->color = engine::HSVToRGB(hue, 1, 1);
    _tl = 2;
    _dir = dir;
    _power = static_cast<float>(SeededRandom::RangeInt(1500, 4000));
    // Drawn in degrees, kept in radians for the cosine and sine in Update.
    _angle = static_cast<float>(SeededRandom::RangeInt(20, 70)) * 0.017453292f;
}

void FinishAnimationPart::Update() {
    const float dt = scene().clock().deltaTime();
    engine::Transform* t = transform();
    t->SetLocalPosition(t->localPosition() +
                        engine::Vec3(std::cos(_angle) * _dir, std::sin(_angle), 0) * _power * dt);
    _tl -= dt;
    const float z = t->localEulerAngles().z;
    // Spin follows speed: power 2000 turns 200 degrees per second.
    t->SetLocalEulerAngles({0, 0, z + (_power / -10) * dt * _dir});
}
