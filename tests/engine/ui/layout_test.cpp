// Anchors, pivots, sizes, rotation and the canvas scale, as the game's
// screens rely on them, checked through screen pixels.
#include <gtest/gtest.h>

#include <string>

#include "engine/platform/Screen.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

using namespace engine;

namespace {

// Each test, and each table case, builds its own Ui, so no object carries over from one layout to
// the next. The scene is declared before the canvas because members are initialised in that order
// and the canvas is created inside the scene.
struct Ui {
    Scene scene;
    Canvas* canvas = scene.CreateObject("Canvas")->AddComponent<Canvas>();
    // A null parent hangs the element straight on the canvas; otherwise it goes under the given
    // transform. The position is the pivot's offset from the anchor, in canvas units. The tests
    // run canvas->Layout before they read any screen position from the result.
    RectTransform* Add(Transform* parent, Vec2 aMin, Vec2 aMax, Vec2 pivot, Vec2 size, Vec2 pos) {
        SceneObject* o = scene.CreateObject("e", parent ? parent : canvas->transform());
        auto* rt = o->AddComponent<RectTransform>();
        rt->anchorMin = aMin;
        rt->anchorMax = aMax;
        rt->pivot = pivot;
        rt->sizeDelta = size;
        o->transform()->SetLocalPosition({pos, 0});
        return rt;
    }
};

// Both checks are non-fatal, so one wrong axis doesn't hide the other or the corners checked
// later.
void ExpectNear(Vec2 got, Vec2 want) {
    EXPECT_NEAR(got.x, want.x, 1e-3f);
    EXPECT_NEAR(got.y, want.y, 1e-3f);
}

// At 540 x 960 one canvas unit is half a pixel. For the right pivot offset the anchor is at pixel
// (540, 480), and (-40, 60) moves the pivot to (520, 510). The 50 pixel square then reaches left
// from its right edge, from (470, 485) to (520, 535). With stretched anchors the size is added to
// the anchored span: 1080 - 100 = 980 units, or 490 pixels, from 25 to 515.
TEST(Layout, AnchorsPivotsAndSizesPlaceCornersOnAHalfSizeScreen) {
    struct Case {
        const char* name;
        Vec2 aMin, aMax, pivot, size, pos;
        Vec2 lowerLeft, upperRight;  // pixels on a 540 x 960 screen
    } cases[] = {
        {"centred",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {200, 100},
         {0, 0},
         {220, 455},
         {320, 505}},
        {"bottom-left corner", {0, 0}, {0, 0}, {0, 0}, {300, 300}, {0, 0}, {0, 0}, {150, 150}},
        {"top edge, pivot on top",
         {0.5f, 1},
         {0.5f, 1},
         {0.5f, 1},
         {600, 80},
         {0, -100},
         {120, 870},
         {420, 910}},
        {"stretched with margins",
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {-100, -200},
         {0, 0},
         {25, 50},
         {515, 910}},
        {"right pivot offset",
         {1, 0.5f},
         {1, 0.5f},
         {1, 0.5f},
         {100, 100},
         {-40, 60},
         {470, 485},
         {520, 535}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ui ui;
        RectTransform* rt = ui.Add(nullptr, c.aMin, c.aMax, c.pivot, c.size, c.pos);
        ui.canvas->Layout({540, 960});
        ExpectNear(rt->LocalToScreen(rt->rect().min), c.lowerLeft);
        ExpectNear(rt->LocalToScreen(rt->rect().max), c.upperRight);
    }
}

TEST(Layout, ChildrenFollowTheirParentsRectangleRotationAndScale) {
    Ui ui;
    RectTransform* parent =
        ui.Add(nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {400, 200}, {0, 0});
    RectTransform* child =
        ui.Add(parent->transform(), {1, 1}, {1, 1}, {0.5f, 0.5f}, {20, 20}, {0, 0});
    // The parent is turned and scaled after the child was attached but before Layout, so the
    // child's place has to come from the parent's whole transform and not just its position.
    parent->transform()->SetLocalEulerAngles({0, 0, 90});
    parent->transform()->SetLocalScale({2, 2, 1});
    ui.canvas->Layout({1080, 1920});
    // Top-right corner (200, 100) of the parent, doubled and turned a quarter
    // counter-clockwise, lands at (-200, 400) from the centre.
    ExpectNear(child->LocalToScreen({0, 0}), {540 - 200, 960 + 400});
    // The child is 20 units wide and takes on the parent's doubling, so it covers 20 pixels to
    // either side of its centre: 15 is inside and 25 is outside. Without the inherited scale it
    // would reach only 10 and the first check would fail.
    EXPECT_TRUE(child->ContainsScreenPoint({540 - 200 + 15, 960 + 400}));
    EXPECT_FALSE(child->ContainsScreenPoint({540 - 200 + 25, 960 + 400}));
}

// The expected scale is the smaller of width / 1080 and height / 1920. For 1200 x 1920 that is
// min(1.11, 1) = 1, and for 1080 x 2400 min(1, 1.25) = 1, so the spare room widens the canvas
// instead of enlarging the elements.
TEST(Layout, WiderOrTallerScreensKeepTheReferenceInsideAndEdgesAtEdges) {
    struct Case {
        Vec2 screen;
        float scale;
    } cases[] = {{{1080, 1920}, 1}, {{540, 960}, 0.5f}, {{1080, 2400}, 1}, {{1200, 1920}, 1}};
    for (const Case& c : cases) {
        Ui ui;
        RectTransform* top = ui.Add(nullptr, {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {100, 100}, {0, 0});
        ui.canvas->Layout(c.screen);
        EXPECT_FLOAT_EQ(ui.canvas->ScaleFactor(c.screen), c.scale);
        // The top anchor must meet the real edge, 2400 on the tallest screen, and not the
        // reference height of 1920.
        EXPECT_NEAR(top->LocalToScreen(top->rect().max).y, c.screen.y, 1e-3f);
        EXPECT_NEAR(top->LocalToScreen(top->rect().center()).x, c.screen.x / 2, 1e-3f);
    }
}

// A notch at the top and a home indicator at the bottom (a phone at 2x):
// the interface is laid inside them, each edge's anchors at its own inset.
TEST(Layout, ThePhonesInsetsKeepEachEdgeClearOfItsOwnInset) {
    struct Case {
        ScreenInsets insets;  // top, right, bottom, left
    } cases[] = {{{118, 0, 68, 0}}, {{0, 0, 68, 0}}, {{141, 0, 0, 0}}, {{42, 88, 0, 88}}};
    const Vec2 screen(780, 1688);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.insets.top) + " " + std::to_string(c.insets.bottom));
        // The insets are static state of Screen, not part of the Ui, and must be set before Layout
        // for this case to use them.
        Screen::SetSafeInsets(c.insets);
        Ui ui;
        RectTransform* top = ui.Add(nullptr, {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {100, 100}, {0, 0});
        RectTransform* bottom =
            ui.Add(nullptr, {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {100, 100}, {0, 0});
        RectTransform* left = ui.Add(nullptr, {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {100, 100}, {0, 0});
        ui.canvas->Layout(screen);
        // Insets are in screen pixels and aren't scaled. In the first case the top edge lands at
        // 1688 - 118 = 1570, the bottom one at 68, and the safe area is 1502 high.
        EXPECT_NEAR(top->LocalToScreen(top->rect().max).y, screen.y - c.insets.top, 1e-2f);
        EXPECT_NEAR(bottom->LocalToScreen(bottom->rect().min).y, c.insets.bottom, 1e-2f);
        EXPECT_NEAR(left->LocalToScreen(left->rect().min).x, c.insets.left, 1e-2f);
        const Rect area = Canvas::SafeArea(screen);
        EXPECT_NEAR(area.max.y - area.min.y, screen.y - c.insets.top - c.insets.bottom, 1e-2f);
    }
    // Puts the shared insets back to zero; otherwise later tests in this process would be laid out
    // inside the last case's margins.
    Screen::SetSafeInsets({});
}

TEST(Layout, InactiveBranchesAreLeftOutOfTheDrawOrder) {
    Ui ui;
    RectTransform* a = ui.Add(nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 10}, {0, 0});
    RectTransform* a1 =
        ui.Add(a->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 10}, {0, 0});
    RectTransform* b = ui.Add(nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 10}, {0, 0});
    ui.canvas->Layout({540, 960});
    // A parent comes before its child, and its whole branch before the next sibling.
    EXPECT_EQ(ui.canvas->drawOrder(), (std::vector<RectTransform*>{a, a1, b}));
    // Only the parent is switched off. Its child a1 stays active itself but must drop out with it
    // once Layout has run again.
    a->gameObject()->SetActive(false);
    ui.canvas->Layout({540, 960});
    EXPECT_EQ(ui.canvas->drawOrder(), (std::vector<RectTransform*>{b}));
}

}  // namespace
