// The windowed game draws at its window's drawable size: whatever shape the
// window takes, the frame (and Screen) is that shape and the picture
// reaches every edge, with no bars of a fixed frame fitted in.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "app/GameWindow.h"
#include "assembly/GameScene.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/Screen.h"

namespace {

int BlackEdgePixels(const std::vector<std::uint8_t>& px, int w, int h) {
    auto black = [&](int x, int y) {
        const std::uint8_t* p = &px[(static_cast<size_t>(y) * static_cast<size_t>(w) + x) * 4];
        return p[0] < 8 && p[1] < 8 && p[2] < 8;
    };
    int n = 0;
    for (int x = 0; x < w; ++x) n += black(x, 0) + black(x, h - 1);
    for (int y = 0; y < h; ++y) n += black(0, y) + black(w - 1, y);
    return n;
}

// Neighbouring pixels in a row that differ, counted inside the 2x2 blocks a
// half-share scene's pixel is stretched over and across two blocks: a
// stepped stretch repeats each scene pixel, so its blocks never differ inside.
struct Steps {
    int inside = 0, across = 0;
};
Steps RowSteps(const std::vector<std::uint8_t>& px, int w, int h) {
    auto differs = [&](int x, int y) {
        const std::uint8_t* p = &px[(static_cast<size_t>(y) * static_cast<size_t>(w) + x) * 4];
        return std::abs(p[0] - p[4]) + std::abs(p[1] - p[5]) + std::abs(p[2] - p[6]) > 0;
    };
    Steps s;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x + 2 < w; x += 2) {
            s.inside += differs(x, y);
            s.across += differs(x + 1, y);
        }
    return s;
}

TEST(GameWindow, TheFrameFollowsTheWindowAndThePageThroughEveryShape) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    engine::Preferences::Open(":memory:");
    RegisterGameScene();
    Options o;
    o.autoplay = true;
    GameWindow app;
    const int status = app.Open(o, false);
    if (status != 0) GTEST_SKIP() << "no offscreen GL";
    const struct {
        int w, h;
        bool byPage;  // told through SetFrameSize, as the browser page does
    } shapes[] = {{600, 800, false}, {540, 1170, false}, {1080, 1920, false}, {390, 844, true}};
    for (const auto& s : shapes) {
        SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
        if (s.byPage)
            app.SetFrameSize(s.w, s.h);
        else
            SDL_SetWindowSize(app.window().sdl(), s.w, s.h);
        for (int i = 0; i < 3; ++i) app.Step(1.0f / 60, true);
        EXPECT_EQ(app.target().width(), s.w);
        EXPECT_EQ(app.target().height(), s.h);
        EXPECT_EQ(engine::Screen::width(), s.w);
        EXPECT_EQ(engine::Screen::height(), s.h);
        EXPECT_EQ(BlackEdgePixels(app.target().ReadPixels(), s.w, s.h), 0);
    }
}

// A scene drawn below full resolution is stretched over the whole frame
// under the interface: no edge left black, single-sampled throughout, and
// blended between the scene's pixels rather than repeating them.
TEST(GameWindow, ASmallerSceneFillsTheWholeFrame) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    engine::Preferences::Open(":memory:");
    RegisterGameScene();
    Options o;
    o.autoplay = true;
    o.width = 540;
    o.height = 1170;
    o.drawScale = 0.5f;
    GameWindow app;
    if (app.Open(o, false) != 0) GTEST_SKIP() << "no offscreen GL";
    for (int i = 0; i < 3; ++i) app.Step(1.0f / 60, true);
    EXPECT_FLOAT_EQ(app.drawShare(), 0.5f);
    EXPECT_EQ(app.target().samples(), 1);
    const std::vector<std::uint8_t> px = app.target().ReadPixels();
    EXPECT_EQ(BlackEdgePixels(px, 540, 1170), 0);
    // Stretched smoothly: soft, not stepped.
    const Steps steps = RowSteps(px, 540, 1170);
    EXPECT_GT(steps.inside, steps.across / 4) << steps.inside << " of " << steps.across;
}

// Multisampling where it shows: the frame only while the scene is drawn
// into it whole, a smaller scene in its own target, and neither once two
// frame pixels or more make a window pixel. One window, its frame kept at
// 540x1170 while the window around it is resized, as a dense screen is.
TEST(GameWindow, MultisamplesOnlyWhereTheEdgesNeedIt) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    engine::Preferences::Open(":memory:");
    RegisterGameScene();
    const struct {
        float share;
        int windowWidth;  // of the frame's 540
        int frameSamples, sceneSamples;
    } cases[] = {
        {1, 540, 4, 0},    {1, 360, 4, 0},    {1, 270, 1, 0},    {1, 540, 4, 0},
        {0.5f, 540, 1, 4}, {0.5f, 270, 1, 1}, {0.5f, 360, 1, 4}, {0.5f, 216, 1, 1},
    };
    std::unique_ptr<GameWindow> app;
    float opened = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE("share " + std::to_string(c.share) + ", window " +
                     std::to_string(c.windowWidth));
        if (!app || opened != c.share) {
            app = std::make_unique<GameWindow>();
            Options o;
            o.autoplay = true;
            o.width = 540;
            o.height = 1170;
            o.drawScale = c.share;
            if (app->Open(o, false) != 0) GTEST_SKIP() << "no offscreen GL";
            app->SetFrameSize(540, 1170);
            opened = c.share;
        }
        SDL_SetWindowSize(app->window().sdl(), c.windowWidth, c.windowWidth * 1170 / 540);
        for (int i = 0; i < 3; ++i) app->Step(1.0f / 60, true);
        ASSERT_EQ(app->target().width(), 540);
        EXPECT_EQ(app->target().samples(), c.frameSamples);
        if (c.sceneSamples > 0) {
            EXPECT_EQ(app->sceneTarget().width(), 270);
            EXPECT_EQ(app->sceneTarget().samples(), c.sceneSamples);
        }
    }
}

}  // namespace
