// The windowed game draws at its window's drawable size: whatever shape the
// window takes, the frame (and Screen) is that shape and the picture
// reaches every edge, with no bars of a fixed frame fitted in.
#include <gtest/gtest.h>

#include <cstdlib>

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
// under the interface: no edge left black, single-sampled throughout.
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
    EXPECT_EQ(BlackEdgePixels(app.target().ReadPixels(), 540, 1170), 0);
}

}  // namespace
