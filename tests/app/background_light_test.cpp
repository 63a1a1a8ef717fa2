// The background light is seen to sweep: the pictures of the map and of
// play at 3 s (the light straight ahead) and at 6 s (turned 30 degrees)
// differ where it falls, far more than the drifting clouds alone make
// them; and the main light keeps the angle its style gives it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "app/GameWindow.h"
#include "assembly/GameScene.h"
#include "engine/platform/Preferences.h"
#include "engine/render/Light.h"
#include "scenery/BackgroundLight.h"
#include "support/Services.h"

namespace {

constexpr int kWidth = 270, kHeight = 585;

struct Pictures {
    std::vector<std::uint8_t> at3, at6;
    engine::Vec3 mainLightAt3, mainLightAt6;
    bool opened = false;
};

// Euler angles of the main light, each within -180 to 180 degrees.
engine::Vec3 MainLightAngles(GameWindow& app) {
    engine::SceneObject* o = app.scene().Find("Directional Light");
    if (!o) return engine::Vec3(-1);
    engine::Vec3 e = o->transform()->localEulerAngles();
    for (int i = 0; i < 3; ++i) e[i] = std::round(std::remainder(e[i], 360.0f) * 100) / 100;
    return e;
}

Pictures Take(const char* show, bool withSweep) {
    Pictures p;
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    engine::Preferences::Open(":memory:");
    testing_support::ResetServices();
    RegisterGameScene();
    Options o;
    o.width = kWidth;
    o.height = kHeight;
    o.show = show;
    GameWindow app;
    if (app.Open(o, true) != 0) return p;
    p.opened = true;
    app.Step(1.0f / 60, false);
    if (!withSweep) app.scene().Find("Background Light")->SetActive(false);
    auto shootAt = [&](float at, std::vector<std::uint8_t>& pixels, engine::Vec3& angles) {
        while (app.clock().time() + 1e-4f < at) app.Step(1.0f / 60, false);
        app.Draw();
        pixels = app.target().ReadPixels();
        angles = MainLightAngles(app);
    };
    shootAt(3, p.at3, p.mainLightAt3);
    shootAt(6, p.at6, p.mainLightAt6);
    app.Close();
    engine::Preferences::Open(":memory:");
    return p;
}

int Differing(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
    int n = 0;
    for (size_t i = 0; i + 3 < a.size() && i + 3 < b.size(); i += 4) {
        int d = 0;
        for (size_t c = 0; c < 3; ++c) d = std::max(d, std::abs(int(a[i + c]) - int(b[i + c])));
        n += d > 6;
    }
    return n;
}

TEST(BackgroundLight, IsSeenToSweepOnTheMapAndInPlay) {
    for (const char* show : {"map", "play"}) {
        SCOPED_TRACE(show);
        const Pictures swept = Take(show, true);
        if (!swept.opened) GTEST_SKIP() << "no offscreen GL";
        const Pictures still = Take(show, false);
        const int moved = Differing(swept.at3, swept.at6);
        const int drift = Differing(still.at3, still.at6);
        EXPECT_GT(moved, kWidth * kHeight / 10) << "a tenth of the picture lit differently";
        EXPECT_GT(moved, 4 * drift) << "more than the clouds' drift alone";
        EXPECT_EQ(swept.mainLightAt3, engine::Vec3(50, -30, 0)) << "the classic style's angle";
        EXPECT_EQ(swept.mainLightAt6, engine::Vec3(50, -30, 0));
    }
}

}  // namespace
