/*
 * Checks how pointer movement round the screen centre becomes signed turns of the maze. Mouse or
 * finger events go into Input, a frame lets TouchListener turn them into angle deltas, and
 * GameSystem passes these to a recorder that the tests read. The first point of a drag only sets
 * the reference, so a turn needs at least two frames. The tests cover both the desktop and the
 * device path, along with what may block or hand over a drag.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/PublisherService.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/RectTransform.h"
#include "game/TouchListener.h"
#include "support/FlowRig.h"

using namespace engine;
using testing_support::FlowRig;

namespace {

constexpr float kPi = 3.14159265f;

// The game on its start menu (state home), a 1000 x 2000 screen (centre
// (500, 1000)) and an interface button covering the bottom-left corner.
struct TouchRig {
    // Declared before the rig, which is built from it and therefore has to be destroyed first.
    Scene scene;
    FlowRig rig{scene};
    TouchListener* touch = nullptr;
    GraphicRaycaster* raycaster = nullptr;

    // The flag picks the input path: fingers on a device, the mouse in the editor.
    explicit TouchRig(bool device) {
        Preferences::Open(":memory:");
        PublisherService::ResetForTests();
        Screen::SetSize(1000, 2000);
        Application::SetEditor(!device);
        Input::Reset();
        SceneObject* canvas = scene.CreateObject("Canvas");
        canvas->AddComponent<RectTransform>();
        canvas->AddComponent<Canvas>();
        raycaster = canvas->AddComponent<GraphicRaycaster>();
        SceneObject* button = scene.CreateObject("Button", canvas->transform());
        auto* rt = button->AddComponent<RectTransform>();
        rt->SetAnchor({0, 0});
        rt->pivot = {0, 0};
        // 300 units come to about 278 pixels here (300 * 1000 / 1080), so the points (100, 100)
        // and (150, 150) used below lie on the button.
        rt->sizeDelta = {300, 300};  // reference units: 1080 wide, here 1000 px
        button->AddComponent<Image>();
        touch = scene.CreateObject("Touch")->AddComponent<TouchListener>();
        touch->gameSystem = rig.system;
        touch->uiMgr = rig.ui.ui;
        touch->raycaster = raycaster;
        // The first frame runs start-up, which opens the map; StartLevel then leaves it for home.
        // Turns recorded up to here are dropped.
        Frame();
        rig.system->StartLevel();
        rig.gameMgr->turned.clear();
    }
    // Puts the static input and editor state back for whichever test runs next.
    ~TouchRig() {
        Input::Reset();
        Application::SetEditor(true);
        Preferences::Close();
    }
    // Lays out the canvases for the 1000 by 2000 screen before the listener asks what is under the
    // pointer. BeginFrame comes last, so events sent between two calls belong to the next one.
    void Frame() {
        for (Canvas* c : Canvas::Active(scene)) c->Layout({1000, 2000});
        scene.Frame(1 / 60.0f);
        Input::BeginFrame();
    }
    // One frame with the mouse held at p (desktop path).
    void Mouse(Vec2 p) {
        Input::MouseMove(p);
        Input::MouseButton(0, true);
        Frame();
    }
    void Release() {
        Input::MouseButton(0, false);
        Frame();
    }
    const std::vector<float>& deltas() const { return rig.gameMgr->turned; }
};

// Expected turn for an angle d at distance r from the centre. At r = 300 the factor is 300 / 1000
// * 3 + 1 = 1.9, so a quarter turn of 1.571 becomes about 2.98.
float Amplified(float d, float r) { return d * (r / 1000 * 3 + 1); }

}  // namespace

TEST(TouchListener, AWheelTurnAroundTheCentreGivesSignedAmplifiedDeltas) {
    TouchRig t(false);
    t.Mouse({800, 1000});  // right of the centre: the first point sends nothing
    EXPECT_TRUE(t.deltas().empty());
    EXPECT_TRUE(t.touch->isTouchDown());
    // Screen y grows upwards, so 700 is below the centre. Clockwise turns are negative.
    t.Mouse({500, 700});  // a quarter turn clockwise, to below the centre
    ASSERT_EQ(t.deltas().size(), 1u);
    EXPECT_NEAR(t.deltas()[0], Amplified(-kPi / 2, 300), 1e-4);
    EXPECT_EQ(t.rig.system->GetGameState(), GameState::game) << "the first delta starts the game";
    t.Mouse({800, 1000});  // and back
    EXPECT_NEAR(t.deltas()[1], Amplified(kPi / 2, 300), 1e-4);
}

// The angle jumps by a full circle straight below the centre. Moving from x 490 to 510 there is a
// true turn of about 0.067, or 0.127 amplified; without wrapping it would come out as nearly a
// whole turn the other way.
TEST(TouchListener, TheSeamBelowTheCentreGivesASmallDeltaOfTheTrueSign) {
    TouchRig t(false);
    t.Mouse({490, 700});
    t.Mouse({510, 700});  // passing under the centre to the right: counter-clockwise
    ASSERT_EQ(t.deltas().size(), 1u);
    const float step = 2 * std::atan2(10.0f, 300.0f);
    EXPECT_NEAR(t.deltas()[0], Amplified(step, std::sqrt(300.0f * 300 + 100)), 1e-3);
    t.Mouse({490, 700});
    // The way back crosses the same seam and must give a small negative turn, not one near a full
    // circle.
    EXPECT_LT(t.deltas()[1], 0);
    EXPECT_GT(t.deltas()[1], -0.2f);
}

// At the exact centre no direction exists, so the offset counts as (0.1, 0.1), an angle of 45
// degrees.
TEST(TouchListener, ThePointAtTheCentreCountsAsOneTenthOffIt) {
    TouchRig t(false);
    t.Mouse({500, 1000});
    t.Mouse({500.1f + 100, 1000.1f});  // from (0.1, 0.1) to (100.1, 0.1)
    ASSERT_EQ(t.deltas().size(), 1u);
    // Old angle minus new angle, each taken from the upward axis, hence x before y in atan2. That
    // is 0.785 - 1.570 = -0.784, and it is amplified by the new point's distance of 100.1.
    const float expected = std::atan2(0.1f, 0.1f) - std::atan2(100.1f, 0.1f);
    EXPECT_NEAR(t.deltas()[0], Amplified(expected, 100.1f), 1e-3);
}

TEST(TouchListener, APressOnTheInterfaceIsNoDragUntilThePointerLeavesIt) {
    TouchRig t(false);
    t.Mouse({100, 100});  // on the button
    t.Mouse({150, 150});
    EXPECT_FALSE(t.touch->isTouchDown());
    EXPECT_TRUE(t.deltas().empty());
    // The first point off the button becomes the reference. Measuring from the press on the button
    // instead would turn the maze by a large angle at once.
    t.Mouse({800, 1000});  // off the interface: the drag starts here, without a jump
    EXPECT_TRUE(t.deltas().empty());
    t.Mouse({500, 700});
    EXPECT_EQ(t.deltas().size(), 1u);
    t.Release();
    EXPECT_FALSE(t.touch->isTouchDown());
    // Had the release not ended the drag, going from (500, 700) to here would have added a second
    // delta.
    t.Mouse({200, 1000});  // a new press elsewhere starts afresh
    EXPECT_EQ(t.deltas().size(), 1u);
}

TEST(TouchListener, OnADeviceOnlyTheFirstFingerTurnsAndNotOnceFinished) {
    TouchRig t(true);

    // On a device the listener becomes ready in a frame that finds the game at home with no finger
    // down. Without this frame the following touch would not count.
    t.Frame();  // home, no finger: ready
    EXPECT_TRUE(t.touch->ready());
    Input::FingerDown(1, {800, 1000});
    t.Frame();
    Input::FingerDown(2, {100, 1900});
    Input::FingerMove(1, {500, 700});
    t.Frame();
    ASSERT_EQ(t.deltas().size(), 1u);
    EXPECT_NEAR(t.deltas()[0], Amplified(-kPi / 2, 300), 1e-4) << "the second finger is ignored";

    // Finishing takes the readiness away while finger 1 is still down, so its next move sends
    // nothing.
    t.rig.system->FinishGame(false);
    Input::FingerMove(1, {800, 1000});
    t.Frame();
    EXPECT_FALSE(t.touch->ready());
    EXPECT_EQ(t.deltas().size(), 1u) << "no delta on the finish menu";
    Input::FingerUp(1, {800, 1000});
    Input::FingerUp(2, {100, 1900});
    t.Frame();
    // The state returns to home, but finger 3 goes down before any frame has run there. The
    // listener never sees home without a finger and so stays unready.
    t.rig.system->InitGame(true);
    Input::FingerDown(3, {800, 1000});
    t.Frame();
    EXPECT_FALSE(t.touch->ready()) << "a finger already down when home began cannot drag";
}

// Fingers going down, moving and lifting, one frame per step, and the
// turns the game was sent by the end (a finger held still sends zeros). Angles from the screen
// centre (500, 1000): (800, 1000) is right of it, (500, 700) below, (200, 1000) left, (500, 1300)
// above.
struct FingerStep {
    // What the finger does in this step; it selects the Input call made for it.
    enum What { Down, Move, Up } what;
    std::int64_t finger;
    Vec2 p;
};

// The outer list of frames holds one entry per game frame and the inner one the events sent before
// it. An empty inner list is a frame in which nothing happens. The deltas leave out zeros.
struct FingerCase {
    const char* name;
    std::vector<std::vector<FingerStep>> frames;
    std::vector<float> deltas;
};

// Each case expects only clockwise quarter turns at distance 300, so a jump at a handover would
// show up as an extra turn or a wrong value.
TEST(TouchListener, TheDragFollowsOneFingerAndHandsOverWithoutAJump) {
    using S = FingerStep;
    // -1.571 * 1.9, about -2.98. Right to below, below to left, left to above and above to right
    // all give this same value.
    const float quarter = Amplified(-kPi / 2, 300);  // a quarter turn clockwise at r 300
    // In the third case the frame of the handover only takes (500, 1300) as the new reference, and
    // the turn comes from the move after it. In the fourth, fingers 1, 2 and 3 drag one after
    // another, each giving one quarter turn from where it rested.
    const std::vector<FingerCase> cases = {
        {"a second finger at rest takes over where it is, not where the first lifted",
         {{{S::Down, 1, {800, 1000}}},
          {{S::Down, 2, {200, 1000}}},
          {{S::Up, 1, {800, 1000}}},
          {},
          {{S::Move, 2, {500, 1300}}}},
         {quarter}},
        {"the second finger moving while the first is down is ignored",
         {{{S::Down, 1, {800, 1000}}},
          {{S::Down, 2, {200, 1000}}},
          {{S::Move, 2, {500, 700}}, {S::Move, 1, {500, 700}}},
          {{S::Move, 2, {200, 1000}}}},
         {quarter}},
        {"the first lifting and the second moving in one frame send nothing that frame",
         {{{S::Down, 1, {800, 1000}}},
          {{S::Down, 2, {200, 1000}}},
          {{S::Up, 1, {800, 1000}}, {S::Move, 2, {500, 1300}}},
          {{S::Move, 2, {800, 1000}}}},
         {quarter}},
        {"a third finger changes nothing, and takes over only once it is the oldest",
         {{{S::Down, 1, {800, 1000}}},
          {{S::Down, 2, {200, 1000}}},
          {{S::Down, 3, {500, 1300}}},
          {{S::Move, 1, {500, 700}}},
          {{S::Up, 1, {500, 700}}},
          {{S::Move, 2, {500, 1300}}},
          {{S::Up, 2, {500, 1300}}},
          {{S::Move, 3, {800, 1000}}}},
         {quarter, quarter, quarter}},
        {"all fingers up and a new one down starts afresh",
         {{{S::Down, 1, {800, 1000}}},
          {{S::Up, 1, {800, 1000}}},
          {{S::Down, 2, {200, 1000}}},
          {{S::Move, 2, {500, 1300}}}},
         {quarter}},
    };
    for (const FingerCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new rig for each case, so no finger or reference point carries over.
        TouchRig t(true);
        t.Frame();  // home, no finger: ready
        for (const auto& frame : c.frames) {
            for (const FingerStep& s : frame) {
                if (s.what == S::Down) Input::FingerDown(s.finger, s.p);
                if (s.what == S::Move) Input::FingerMove(s.finger, s.p);
                if (s.what == S::Up) Input::FingerUp(s.finger, s.p);
            }
            t.Frame();
        }
        // Drops the zeros, whose number depends only on how many frames a finger was held still.
        std::vector<float> turns;
        for (float d : t.deltas())
            if (d != 0) turns.push_back(d);
        // Stops here on a mismatch, since the loop below indexes both lists together.
        ASSERT_EQ(turns.size(), c.deltas.size());
        for (size_t i = 0; i < c.deltas.size(); ++i) EXPECT_NEAR(turns[i], c.deltas[i], 1e-4);
    }
}

// Runs the same movement, right of the centre to below it, once with the mouse and once with a
// finger, while the settings panel is open. Neither may send a turn.
TEST(TouchListener, TheSettingsPanelBlocksTouchesOnBothPaths) {
    for (bool device : {false, true}) {
        TouchRig t(device);
        t.rig.ui.ui->ShowSettings();
        if (device) {
            Input::FingerDown(1, {800, 1000});
            t.Frame();
            Input::FingerMove(1, {500, 700});
            t.Frame();
        } else {
            t.Mouse({800, 1000});
            t.Mouse({500, 700});
        }
        EXPECT_TRUE(t.deltas().empty()) << (device ? "device" : "desktop");
    }
}
