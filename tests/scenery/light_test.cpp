/*
 * Checks how the light's yaw swings between -30 and 30 degrees and back in 12 seconds, at a fixed
 * pitch of 50. The first test lets scene frames drive the component and reads the resulting
 * rotation, also past the end of a cycle. The second asks YawAt directly, which reaches times that
 * the frame steps miss.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/scene/Scene.h"
#include "scenery/BackgroundLight.h"

using namespace engine;

namespace {

// Same orientation (a quaternion and its negation are one rotation).
void ExpectRotation(const Quat& actual, const Vec3& euler, float time) {
    const Quat expected = QuatFromEuler(euler);
    // The dot product is the cosine of half the angle between the two, so this tolerance passes
    // about half a degree.
    EXPECT_NEAR(std::abs(glm::dot(actual, expected)), 1.0f, 1e-5f)
        << "at " << time << " s expected yaw " << euler.y;
}

}  // namespace

TEST(BackgroundLight, SweepsItsYawOverTheTwelveSecondCycle) {
    Scene scene;
    SceneObject* o = scene.CreateObject("Light");
    o->AddComponent<BackgroundLight>();
    // A frame of zero length lets the light set its rotation without moving on in time.
    scene.Frame(0);
    ExpectRotation(o->transform()->rotation(), {50, -30, 0}, 0);

    struct Sample {
        float time, yaw;
    };
    // Frames of 0.25 s add up exactly, so each time is the cycle position.
    const std::vector<Sample> samples{
        {0.5f, -30}, {1.5f, -18.75f},  {3, 0}, {5.25f, 28.125f}, {5.5f, 30},
        {6, 30},     {6.5f, 30},       {9, 0}, {10.5f, -18.75f}, {11.75f, -30},
        {12, -30},   {13.5f, -18.75f}, {15, 0}};
    float time = 0;
    for (const Sample& s : samples) {
        // Time only runs forward here, so the samples must stay in ascending order.
        while (time < s.time) {
            scene.Frame(0.25f);
            time += 0.25f;
        }
        ExpectRotation(o->transform()->rotation(), {50, s.yaw, 0}, s.time);
    }
}

TEST(BackgroundLight, RestsAtBothEndsAndMovesLinearlyBetween) {
    struct Case {
        float tl, yaw;
    };
    for (const Case& c : std::vector<Case>{{0, -30},
                                           {0.3f, -30},
                                           {0.6f, -30},
                                           {3, 0},
                                           {5.4f, 30},
                                           {6, 30},
                                           {6.6f, 30},
                                           {9, 0},
                                           {11.4f, -30},
                                           {12, -30}})
        EXPECT_NEAR(BackgroundLight::YawAt(c.tl), c.yaw, 1e-4f) << c.tl;
    // 60 degrees in the 4.8 seconds from 0.6 to 5.4 is 12.5 per second, so 1.2 seconds turn 15.
    EXPECT_NEAR(BackgroundLight::YawAt(2.4f) - BackgroundLight::YawAt(1.2f), 15, 1e-4f);
}
