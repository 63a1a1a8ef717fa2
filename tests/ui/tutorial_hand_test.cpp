/*
 * Checks where two tutorial hint animations stand at chosen times. Each case runs in a new scene,
 * stepped in equal frames up to its time, so no case depends on the one before. Position and tilt
 * are compared with a small tolerance.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/scene/Scene.h"
#include "ui/HelperV2Hand.h"
#include "ui/TouchIcon.h"

using namespace engine;

namespace {

constexpr float kDt = 0.05f;

// Signed tilt in degrees from the local rotation.
float Tilt(const Transform* t) {
    // A tilt to the negative side reads as a large angle: 343.3 becomes -16.7.
    const float z = t->localEulerAngles().z;
    return z > 180 ? z - 360 : z;
}

template <class T>
T* Animate(Scene& scene, float seconds) {
    T* c = scene.CreateObject("Hint")->AddComponent<T>();
    // Rounds instead of truncating, as 1.1 / 0.05 may come out just under 22 and lose a frame.
    const int frames = static_cast<int>(std::lround(seconds / kDt));
    for (int i = 0; i < frames; ++i) scene.Frame(kDt);
    return c;
}

struct HandCase {
    float time, x, y, tilt;
};

struct IconCase {
    float time, x, y;
};

}  // namespace

TEST(TutorialHand, SwingsAlongItsArcAndRestsInTheMiddle) {
    // The cycle is 2.5 s, so 2.75 s matches 0.25 s, and 5.5 s, two cycles on, matches 0.5 s.
    const HandCase cases[] = {
        {0.25f, 150, -146.97f, 16.70f},
        {0.5f, 300, -70, 30.96f},
        {0.75f, 150, -146.97f, 16.70f},
        {1.1f, 0, -170, 0},
        {1.5f, -150, -146.97f, -16.70f},
        {1.75f, -300, -70, -30.96f},
        {2.4f, 0, -170, 0},
        {2.75f, 150, -146.97f, 16.70f},  // next cycle
        {5.5f, 300, -70, 30.96f},
    };
    for (const HandCase& c : cases) {
        SCOPED_TRACE(c.time);
        Scene scene;
        auto* hand = Animate<HelperV2Hand>(scene, c.time);
        const Transform* t = hand->transform();
        EXPECT_NEAR(t->localPosition().x, c.x, 0.05);
        EXPECT_NEAR(t->localPosition().y, c.y, 0.05);
        EXPECT_NEAR(Tilt(t), c.tilt, 0.01);
        EXPECT_LE(hand->time(), HelperV2Hand::kCycle);
    }
}

TEST(TutorialHand, TouchIconRunsOutAndBackAlongItsParabola) {
    // The height is -700 + 200 * ((x - 200) / 300)^2: x = 350 gives -650 and x = 500 gives -500.
    const IconCase cases[] = {
        {0.5f, 350, -650}, {1, 500, -500}, {1.5f, 350, -650}, {2, 200, -700}, {2.5f, 350, -650},
    };
    for (const IconCase& c : cases) {
        SCOPED_TRACE(c.time);
        Scene scene;
        auto* icon = Animate<TouchIcon>(scene, c.time);
        EXPECT_NEAR(icon->transform()->localPosition().x, c.x, 0.05);
        EXPECT_NEAR(icon->transform()->localPosition().y, c.y, 0.05);
    }
}
