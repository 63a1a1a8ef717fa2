/*
 * Folds the cycle time into a ramp up and down that Place turns into a position.
 */
#include "ui/TouchIcon.h"

#include "engine/scene/Scene.h"

void TouchIcon::Start() {
    t = 0;
    Place();
}

void TouchIcon::Update() {
    t += scene().clock().deltaTime();
    if (t > kCycle) t -= kCycle;
    Place();
}

void TouchIcon::Place() {
    // At t = 1.5, a = 0.5 and the icon sits at (350, -650).
    const float a = t > 1 ? 2 - t : t;
    transform()->SetLocalPosition({a * 300 + 200, a * a * 200 - 700, 0});
}
