// The touch list keeps fingers in the order they went down; the primary
// pointer follows the mouse or the first finger; the arrow keys drag.
#include "engine/input/Input.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/input/ArrowKeyDrag.h"
#include "engine/input/SdlInput.h"

using namespace engine;

namespace {

class InputTest : public ::testing::Test {
protected:
    // Input keeps its state in statics shared by the whole program, so fingers or keys left down
    // by one test would show up in the next.
    void SetUp() override { Input::Reset(); }
};

TEST_F(InputTest, TouchesStayInTheOrderTheirFingersWentDown) {
    Input::FingerDown(7, {10, 10});
    Input::FingerDown(3, {20, 20});
    Input::FingerDown(9, {30, 30});
    ASSERT_EQ(Input::touchCount(), 3);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 7);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);

    // A new frame ends the old phases: finger 7, which does nothing in it, goes from Began to
    // Stationary, while the move makes finger 3 Moved.
    Input::BeginFrame();
    Input::FingerMove(3, {25, 25});
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    // Taking finger 7 out moves 3 and 9 up to indices 0 and 1, so an index names a finger only
    // until the list changes. Hold on to fingerId instead.
    Input::FingerUp(7, {10, 10});
    Input::FingerDown(7, {40, 40});  // the same finger again goes to the back
    ASSERT_EQ(Input::touchCount(), 3);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 3);
    EXPECT_EQ(Input::GetTouch(0).position, Vec2(25, 25));
    EXPECT_EQ(Input::GetTouch(2).fingerId, 7);
    Input::FingerUp(42, {0, 0});  // unknown fingers change nothing
    EXPECT_EQ(Input::touchCount(), 3);
}

TEST_F(InputTest, PrimaryPointerIsTheMouseOnTheDesktopAndTheFirstFingerOnADevice) {
    Input::MouseMove({100, 200});
    Input::MouseButton(0, true);
    Input::FingerDown(1, {5, 6});
    // Mouse and finger are both down here, so each call must pick its own source by the flag and
    // leave the other out.
    Pointer mouse = Input::PrimaryPointer(false), finger = Input::PrimaryPointer(true);
    EXPECT_TRUE(mouse.held && mouse.pressed);
    EXPECT_EQ(mouse.position, Vec2(100, 200));
    EXPECT_TRUE(finger.held && finger.pressed);
    EXPECT_EQ(finger.position, Vec2(5, 6));

    Input::BeginFrame();
    Input::FingerDown(2, {50, 60});
    finger = Input::PrimaryPointer(true);
    EXPECT_FALSE(finger.pressed) << "a second finger is no new press";
    Input::BeginFrame();
    Input::FingerUp(1, {7, 8});
    finger = Input::PrimaryPointer(true);
    EXPECT_TRUE(finger.released);
    EXPECT_EQ(finger.position, Vec2(50, 60)) << "the second finger is now the first";
    Input::BeginFrame();
    // The button has been held since the first frame, three BeginFrame calls ago. In the frame of
    // its release, up is already true and held already false.
    Input::MouseButton(0, false);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
}

// Angle of a point around the screen centre, measured as the touch input does.
float Angle(Vec2 p, Vec2 screen) {
    const Vec2 c = p - screen * 0.5f;
    // With x given first, the angle is zero straight up and grows clockwise: a point to the right
    // gives +pi/2.
    return std::atan2(c.x, c.y);
}

TEST_F(InputTest, ArrowKeysCircleTheCentreLikeADragAndLetGoWhenReleased) {
    const Vec2 screen{540, 960};
    for (bool device : {false, true}) {
        SCOPED_TRACE(device ? "device" : "desktop");
        // The second pass must not inherit the first one's key or pointer, so both Input and the
        // drag start afresh.
        Input::Reset();
        ArrowKeyDrag drag;
        Input::KeyEvent(Key::Right, true);
        std::vector<float> angles;
        for (int i = 0; i < 5; ++i) {
            // The frame begins before Apply, which then feeds the pointer read below; the other
            // way round, the new frame would come between the drag and the reading. The key stays
            // held through all five frames from its one event.
            Input::BeginFrame();
            drag.Apply(0.05f, device, screen);
            const Pointer p = Input::PrimaryPointer(device);
            ASSERT_TRUE(p.held);
            EXPECT_NEAR(glm::length(p.position - screen * 0.5f), 240, 1e-3f);
            angles.push_back(Angle(p.position, screen));
        }
        // Angles are compared as they are, without care for the jump from pi to -pi, so the drag
        // must stay short of straight down. It lasts only 5 steps of 0.05 s.
        for (size_t i = 1; i < angles.size(); ++i)
            EXPECT_GT(angles[i], angles[i - 1]) << "clockwise on screen";
        Input::KeyEvent(Key::Right, false);
        Input::BeginFrame();
        // Apply has to run once more after the key is up, since it is what lets go of the pointer.
        drag.Apply(0.05f, device, screen);
        EXPECT_FALSE(Input::PrimaryPointer(device).held);
        EXPECT_TRUE(Input::PrimaryPointer(device).released);
    }
}

TEST_F(InputTest, WindowPointsMapIntoTheLetterboxedFramebuffer) {
    // A 540 x 960 picture shown at 1.5x in a 1200 x 1440 window: bars left and right.
    Letterbox box;
    // The scale is 810 / 540 = 1.5 and each bar is (1200 - 810) / 2 = 195 wide.
    box.windowSize = {1200, 1440};
    box.framebufferSize = {540, 960};
    box.size = {810, 1440};
    box.origin = {195, 0};
    // Window y runs down and framebuffer y runs up, so the picture's bottom left maps to zero. The
    // centre (600, 720) gives (600 - 195) / 1.5 = 270 and (1440 - 720) / 1.5 = 480.
    EXPECT_EQ(box.ToFramebuffer({195, 1440}), Vec2(0, 0));
    EXPECT_EQ(box.ToFramebuffer({600, 720}), Vec2(270, 480));
    EXPECT_EQ(box.ToFramebuffer({1005, 0}), Vec2(540, 960));
}

}  // namespace
