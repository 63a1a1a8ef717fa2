// The game binary's drawing modes: a screenshot with no display server,
// and one clear line with status 1 when something it needs is missing.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>

#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

namespace {

struct GameRun {
    int status;
    std::string err;
};

GameRun RunGame(const std::string& args, const std::string& env = "") {
    // Unique per process: ctest runs the cases side by side.
    const std::string errFile =
        ::testing::TempDir() + "/mazegame_err_" + std::to_string(getpid()) + ".txt";
    const std::string cmd = env + " " + MAZEGAME_BIN + " " + args + " >/dev/null 2>" + errFile;
    const int raw = std::system(cmd.c_str());
    GameRun r{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, ""};
    if (FILE* f = std::fopen(errFile.c_str(), "r")) {
        char buf[512];
        while (std::fgets(buf, sizeof buf, f)) r.err += buf;
        std::fclose(f);
    }
    return r;
}

TEST(Screenshot, WritesThePictureOfTheAskedSizeWithoutADisplay) {
    const std::string png = ::testing::TempDir() + "/shot_" + std::to_string(getpid()) + ".png";
    std::filesystem::remove(png);
    const GameRun r = RunGame("--scene RenderDemo --screenshot " + png + " --at 0.5 --size 270x480",
                              "env -u DISPLAY -u WAYLAND_DISPLAY");
    ASSERT_EQ(r.status, 0) << r.err;
    int w = 0, h = 0, n = 0;
    unsigned char* px = stbi_load(png.c_str(), &w, &h, &n, 4);
    ASSERT_NE(px, nullptr);
    EXPECT_EQ(w, 270);
    EXPECT_EQ(h, 480);
    auto at = [&](int x, int y) { return px + (static_cast<size_t>(y) * w + x) * 4; };
    // The play button (560 x 170 at 260 above the bottom, in 1080 x 1920
    // units) in its orange, beside its caption.
    const unsigned char* button = at(75, 480 - 65);
    EXPECT_NEAR(button[0], 255, 2);
    EXPECT_NEAR(button[1], 159, 2);
    EXPECT_NEAR(button[2], 26, 2);
    // Sky in the top corner: a blue deeper than the horizon's.
    const unsigned char* sky = at(2, 2);
    EXPECT_GT(sky[2], 200);
    EXPECT_LT(sky[0], 130);
    stbi_image_free(px);
}

// The game's own scene at shapes other than 9:16: the picture is the asked
// size and the world reaches every edge (no black bars of a frame of
// another shape fitted in).
TEST(Screenshot, TheGameFillsPicturesOfEveryPortraitShape) {
    const struct { int w, h; } shapes[] = {{540, 1170}, {600, 800}, {390, 844}};
    for (const auto& shape : shapes) {
        const std::string size = std::to_string(shape.w) + "x" + std::to_string(shape.h);
        SCOPED_TRACE(size);
        const std::string png = ::testing::TempDir() + "/fill_" + std::to_string(getpid()) + ".png";
        std::filesystem::remove(png);
        const GameRun r = RunGame(
            "--screenshot " + png + " --at 1 --autoplay --prefs :memory: " + "--size " + size,
            "env -u DISPLAY -u WAYLAND_DISPLAY");
        ASSERT_EQ(r.status, 0) << r.err;
        int w = 0, h = 0, n = 0;
        unsigned char* px = stbi_load(png.c_str(), &w, &h, &n, 4);
        ASSERT_NE(px, nullptr);
        EXPECT_EQ(w, shape.w);
        EXPECT_EQ(h, shape.h);
        // Count black pixels along each edge; a bar would make a whole edge black.
        auto black = [&](int x, int y) {
            const unsigned char* p = px + (static_cast<size_t>(y) * w + x) * 4;
            return p[0] < 8 && p[1] < 8 && p[2] < 8;
        };
        int top = 0, bottom = 0, left = 0, right = 0;
        for (int x = 0; x < w; ++x) top += black(x, 0), bottom += black(x, h - 1);
        for (int y = 0; y < h; ++y) left += black(0, y), right += black(w - 1, y);
        EXPECT_EQ(top + bottom + left + right, 0);
        stbi_image_free(px);
    }
}

TEST(Screenshot, FailuresPrintOneLineAndExitWithOne) {
    struct Case {
        const char* args;
        const char* env;
        const char* says;
    } cases[] = {
        {"--scene Nowhere --screenshot x.png", "", "unknown scene"},
        {"--scene RenderDemo", "env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11",
         "no display"},
        {"--scene RenderDemo --screenshot /nonexistent-dir/x.png --at 0.1 --size 64x64", "",
         "cannot write"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const GameRun r = RunGame(c.args, c.env);
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
}

}  // namespace
