// Draws small known scenes offscreen (Mesa's software renderer in CI) and
// checks the colours where each scene puts them.
#include <gtest/gtest.h>

#include "OffscreenGl.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

using namespace engine;

namespace {

constexpr int kW = 180, kH = 320;
const Rgba kSky{130 / 255.0f, 184 / 255.0f, 247 / 255.0f, 1};

Pixel P(const Rgba& c) {
    return {int(c.r * 255 + 0.5f), int(c.g * 255 + 0.5f), int(c.b * 255 + 0.5f)};
}

class RenderTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        gl = new OffscreenGl;
        error = gl->Open(kW, kH);
    }
    static void TearDownTestSuite() { delete gl; }
    void SetUp() override {
        if (gl->noContext()) GTEST_SKIP() << "no offscreen GL: " << error;
        ASSERT_EQ(error, "");
        BuildCameraAndSky();
    }
    void BuildCameraAndSky() {
        SceneObject* cam = scene.CreateObject("Camera");
        cam->tag = "MainCamera";
        cam->transform()->SetPosition({0, 0, -20});
        cam->AddComponent<Camera>();
        auto sky = std::make_shared<Material>();
        sky->SetColor("_Color2", kSky);
        scene.renderSettings.skybox = sky;
        scene.renderSettings.fog = false;
    }
    MeshRenderer* Box(Vec3 at, Vec3 size, Rgba colour, const char* shader) {
        SceneObject* o = scene.CreateObject("Box");
        o->transform()->SetPosition(at);
        o->transform()->SetLocalScale(size);
        auto* r = o->AddComponent<MeshRenderer>();
        static const auto box = meshes::Box();
        r->mesh = box;
        auto m = std::make_shared<Material>();
        m->shader = shader;
        m->SetColor(colour);
        r->SetSharedMaterial(m);
        return r;
    }
    Light* AddLight(Vec3 euler) {
        SceneObject* o = scene.CreateObject("Light");
        o->transform()->SetEulerAngles(euler);
        return o->AddComponent<Light>();
    }

    static inline OffscreenGl* gl = nullptr;
    static inline std::string error;
    Scene scene;
};

TEST_F(RenderTest, SkyUnlitBoxAndFogLandWhereTheSceneSaysWithTheirColours) {
    Box({0, 0, 0}, {4, 4, 4}, {1, 0, 0, 1}, "unlit");
    Box({0, -30, 100}, {60, 10, 1}, {0, 1, 0, 1}, "unlit");
    gl->Draw(scene);
    // The camera looks level: the middle row is the horizon, where the sky is "_Color2".
    EXPECT_LE(ColourDistance(gl->At(4, kH / 2), P(kSky)), 3);
    EXPECT_LE(ColourDistance(gl->At(kW / 2, kH / 2), {255, 0, 0}), 1);
    // The sky above the horizon is deeper, not another hue.
    const Pixel top = gl->At(4, 2);
    EXPECT_LT(top.r, P(kSky).r);
    EXPECT_GT(top.b, top.r);
    EXPECT_LE(ColourDistance(gl->At(kW / 2, 230), {0, 255, 0}), 1);

    scene.renderSettings.fog = true;
    scene.renderSettings.fogColor = {1, 1, 1, 1};
    scene.renderSettings.fogStartDistance = 30;
    scene.renderSettings.fogEndDistance = 60;
    gl->Draw(scene);
    EXPECT_LE(ColourDistance(gl->At(kW / 2, kH / 2), {255, 0, 0}), 1)
        << "nearer than the fog's start";
    EXPECT_LE(ColourDistance(gl->At(kW / 2, 230), {255, 255, 255}), 1) << "beyond the fog's end";
}

TEST_F(RenderTest, LitFacesFollowTheLightAndShadowsFollowTheShadowDistance) {
    // A wide plate behind a small box; the light shines from the front left.
    Box({0, 0, 5}, {30, 40, 1}, {1, 1, 1, 1}, "lit");
    Box({0, 0, 0}, {3, 3, 3}, {1, 1, 1, 1}, "lit");
    AddLight({0, 25, 0});
    scene.renderSettings.shadowDistance = 100;
    gl->Draw(scene);
    // The plate right of the box lies in its shadow; further right it is lit.
    const Pixel shaded = gl->At(kW / 2 + 25, kH / 2), lit = gl->At(kW - 10, kH / 2);
    EXPECT_LT(shaded.r + 40, lit.r);
    scene.renderSettings.shadowDistance = 0;
    gl->Draw(scene);
    EXPECT_LE(ColourDistance(gl->At(kW / 2 + 25, kH / 2), lit), 2)
        << "shadow distance 0 draws no shadows";
    EXPECT_EQ(gl->renderer().stats().drawCalls, 2) << "sky and one instanced call for both boxes";
}

TEST_F(RenderTest, OnlyWhatIsInViewIsDrawnYetCastersOutOfViewStillShadeIt) {
    // A plate filling the view; a box left of the view, lit from the left
    // so that its shadow falls on the plate's middle.
    Box({0, 0, 5}, {30, 40, 1}, {1, 1, 1, 1}, "lit");
    Box({-14, 0, -5}, {3, 3, 3}, {1, 1, 1, 1}, "lit");
    AddLight({0, 55, 0});
    scene.renderSettings.shadowDistance = 100;
    gl->Draw(scene);
    const RenderStats& s = gl->renderer().stats();
    EXPECT_EQ(s.instances, 2);
    EXPECT_EQ(s.instancesInView, 1);
    EXPECT_EQ(s.triangles, 12) << "the plate's box only";
    EXPECT_EQ(s.shadowTriangles, 24) << "both boxes in the shadow map";
    const Pixel shaded = gl->At(kW / 2, kH / 2), lit = gl->At(kW - 4, kH / 2);
    EXPECT_LT(shaded.r + 40, lit.r) << "the unseen box's shadow";

    // A hand-built mesh whose bounds were never worked out: its object sits
    // out of view, its triangle right in front of the camera.
    auto tri = std::make_shared<Mesh>();
    tri->positions = {{17, -3, -10}, {20, 3, -10}, {23, -3, -10}};
    tri->normals.assign(3, Vec3(0, 0, -1));
    tri->uvs.assign(3, Vec2(0));
    tri->indices = {0, 1, 2};
    SceneObject* o = scene.CreateObject("Hand-built");
    o->transform()->SetPosition({-20, 0, 0});
    auto* r = o->AddComponent<MeshRenderer>();
    r->mesh = tri;
    auto green = std::make_shared<Material>();
    green->shader = "unlit";
    green->SetColor({0, 1, 0, 1});
    r->SetSharedMaterial(green);
    gl->Draw(scene);
    EXPECT_LE(ColourDistance(gl->At(kW / 2, kH / 2), {0, 255, 0}), 1);
}

TEST_F(RenderTest, TheWindowShowsExactlyThePictureAScreenshotReads) {
    // Edges at every slant, so the multisampled resolve has work to do.
    for (int i = 0; i < 12; ++i) {
        MeshRenderer* r = Box({-6.0f + i, -8.0f + 1.3f * i, 0}, {0.6f, 3, 1},
                              {i / 12.0f, 1 - i / 12.0f, 0.5f, 1}, "lit");
        r->transform()->SetEulerAngles({0, 0, 15.0f * i});
    }
    AddLight({40, -20, 0});
    gl->Draw(scene);
    const std::vector<std::uint8_t> shot = gl->pixels();
    const std::vector<std::uint8_t> window = gl->ShowAndReadWindow();
    ASSERT_EQ(window.size(), shot.size());
    int differing = 0;
    for (size_t i = 0; i < shot.size(); i += 4)
        differing +=
            shot[i] != window[i] || shot[i + 1] != window[i + 1] || shot[i + 2] != window[i + 2];
    EXPECT_EQ(differing, 0);
}

TEST_F(RenderTest, FiveHundredColouredRenderersShareOneDrawCall) {
    for (int i = 0; i < 500; ++i) {
        auto* r = Box({-9.0f + (i % 25) * 0.75f, -14.0f + (i / 25) * 0.75f, 0}, Vec3(0.5f),
                      {1, 0, 0, 1}, "unlit");
        r->material()->SetColor(i % 2 ? Rgba{0, 0, 1, 1} : Rgba{1, 1, 0, 1});
    }
    gl->Draw(scene);
    EXPECT_EQ(gl->renderer().stats().drawCalls, 2);
    EXPECT_EQ(gl->renderer().stats().instances, 500);
}

TEST_F(RenderTest, InterfaceImagesAndTextDrawOverTheWorldAtTheirAnchors) {
    Box({0, 0, 0}, {40, 40, 1}, {0, 0, 0, 1}, "unlit");
    SceneObject* canvas = scene.CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
    SceneObject* img = scene.CreateObject("Corner", canvas->transform());
    auto* rt = img->AddComponent<RectTransform>();
    rt->SetAnchor({0, 0});
    rt->pivot = {0, 0};
    rt->sizeDelta = {300, 300};
    img->AddComponent<Image>()->color = {0, 1, 0, 1};
    SceneObject* label = scene.CreateObject("Label", canvas->transform());
    label->AddComponent<RectTransform>()->sizeDelta = {1000, 300};
    auto* text = label->AddComponent<Text>();
    text->text = "MMMM";
    text->fontSize = 200;
    gl->Draw(scene);
    // 300 reference units at 1080 wide is 50 pixels at 180.
    EXPECT_LE(ColourDistance(gl->At(25, kH - 25), {0, 255, 0}), 1);
    EXPECT_LE(ColourDistance(gl->At(60, kH - 25), {0, 0, 0}), 1);
    int white = 0;
    for (int x = 30; x < 150; ++x) white += gl->At(x, kH / 2).r > 200;
    EXPECT_GT(white, 30) << "the text's strokes cross the middle row";
    EXPECT_LE(ColourDistance(gl->At(kW / 2, 40), {0, 0, 0}), 1)
        << "nothing drawn outside the label";
}

}  // namespace

namespace {

TEST_F(RenderTest, ParticlesDrawUnderTheInterface) {
    SceneObject* fx = scene.CreateObject("Fx");
    auto* p = fx->AddComponent<ParticleSystem>();
    p->look = ParticleSystem::Look::Confetti;
    p->startSpeed = {0, 0};
    p->startSize = {30, 30};
    p->gravity = Vec3(0);
    p->colors = {{1, 0, 1, 1}};
    p->burstCount = 3;
    p->Play();
    SceneObject* canvas = scene.CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
    SceneObject* img = scene.CreateObject("Cover", canvas->transform());
    img->AddComponent<RectTransform>()->sizeDelta = {500, 500};
    img->AddComponent<Image>()->color = {0, 1, 0, 1};
    gl->Draw(scene);
    EXPECT_LE(ColourDistance(gl->At(kW / 2, kH / 2), {0, 255, 0}), 1);
    EXPECT_GT(gl->At(kW / 2 - 60, kH / 2).r, 100) << "the confetti shows beside the image";
}

}  // namespace

namespace {

std::shared_ptr<Texture> Checker(Rgba a, Rgba b) {
    auto t = std::make_shared<Texture>();
    t->width = t->height = 2;
    for (int i = 0; i < 4; ++i) {
        const Rgba c = (i == 0 || i == 3) ? a : b;
        for (float v : {c.r, c.g, c.b, c.a})
            t->pixels.push_back(static_cast<std::uint8_t>(v * 255));
    }
    return t;
}

// Turns between brighter and darker along a row (the texture is filtered,
// so its squares show as waves).
int Changes(const OffscreenGl& gl, int y, int x0, int x1) {
    int n = 0, dir = 0;
    for (int x = x0 + 3; x < x1; x += 3) {
        const int d = gl.At(x, y).r - gl.At(x - 3, y).r;
        if (std::abs(d) < 4) continue;
        const int s = d > 0 ? 1 : -1;
        if (dir != 0 && s != dir) ++n;
        dir = s;
    }
    return n;
}

TEST_F(RenderTest, MainTextureRepeatsByItsScaleAndSpritesShowTheirTexture) {
    MeshRenderer* r = Box({0, 0, 0}, {8, 8, 1}, {1, 1, 1, 1}, "unlit");
    const auto checker = Checker({1, 1, 1, 1}, {0, 0, 0, 1});
    r->sharedMaterial()->SetTexture("_MainTex", checker);
    gl->Draw(scene);
    const int row = kH / 2 - 10, x0 = kW / 2 - 30, x1 = kW / 2 + 30;
    const int plain = Changes(*gl, row, x0, x1);
    r->sharedMaterial()->SetTextureScale("_MainTex", {4, 4});
    gl->Draw(scene);
    EXPECT_GE(Changes(*gl, row, x0, x1), plain + 3) << "four repeats show more edges";

    SceneObject* canvas = scene.CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
    SceneObject* o = scene.CreateObject("Sprite", canvas->transform());
    auto* rt = o->AddComponent<RectTransform>();
    rt->SetAnchor({1, 1});
    rt->pivot = {1, 1};
    rt->sizeDelta = {300, 300};
    auto* img = o->AddComponent<Image>();
    img->sprite = std::make_shared<Sprite>();
    img->sprite->texture = Checker({0, 0, 1, 1}, {0, 0, 1, 1});
    gl->Draw(scene);
    EXPECT_LE(ColourDistance(gl->At(kW - 25, 25), {0, 0, 255}), 1);
}

}  // namespace

TEST_F(RenderTest, NearerSurfacesHideFartherOnesWhateverTheDrawOrder) {
    // Different meshes make different batches; the far one is drawn last.
    SceneObject* ball = scene.CreateObject("Ball");
    ball->transform()->SetLocalScale(Vec3(4));
    auto* r = ball->AddComponent<MeshRenderer>();
    r->mesh = meshes::Sphere();
    auto red = std::make_shared<Material>();
    red->shader = "unlit";
    r->SetSharedMaterial(red);
    r->material()->SetColor({1, 0, 0, 1});
    Box({0, 0, 10}, {10, 10, 1}, {0, 0, 1, 1}, "lit");
    AddLight({50, -30, 0});
    gl->Draw(scene);
    EXPECT_LE(ColourDistance(gl->At(kW / 2, kH / 2), {255, 0, 0}), 1);
}

TEST_F(RenderTest, ATallCylinderBehindABoxStaysHidden) {
    SceneObject* cam = scene.FindWithTag("MainCamera");
    cam->transform()->SetPosition({0, 5, -60});
    cam->GetComponent<Camera>()->farClip = 1200;
    SceneObject* column = scene.CreateObject("Column");
    column->transform()->SetPosition({0, -18, 4.2f});
    column->transform()->SetLocalScale({1.2f, 18, 1.2f});
    auto* r = column->AddComponent<MeshRenderer>();
    r->mesh = meshes::Cylinder(0.5f, 2, 16);
    auto red = std::make_shared<Material>();
    red->SetColor({1, 0, 0, 1});
    r->SetSharedMaterial(red);
    Box({0, 3, 0}, {8, 4, 5}, {0, 0, 1, 1}, "unlit");
    gl->Draw(scene);
    const Pixel p = gl->At(kW / 2, kH / 2 + 10);
    EXPECT_LE(ColourDistance(p, {0, 0, 255}), 1) << p.r << " " << p.g << " " << p.b;
}

namespace {

// The game's own view: the camera 60 in front of the mazes, clipping at 0.3
// and 1200, the backdrop 400 ahead of it and clouds 110 or more behind.
class GameViewDepthTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        if (IsSkipped()) return;
        SceneObject* cam = scene.FindWithTag("MainCamera");
        cam->transform()->SetPosition({0, 5, -60});
        cam->GetComponent<Camera>()->farClip = 1200;
        Box({0, 5, 340}, {600, 900, 1}, {0.5f, 0.5f, 0.5f, 1}, "unlit");
    }
};

TEST_F(GameViewDepthTest, ASurfaceATenthOfAUnitNearerHidesThePostAndTheClouds) {
    // The keeper's post where a turning maze's wall passes 0.11 in front of
    // it, and a cloud far behind both; the far things are drawn last.
    Box({0, 5, 3.245f}, {10, 6, 0.49f}, {0, 0, 1, 1}, "unlit");  // wall, front at 3.0
    Box({2, 5, 4.2f}, {1.2f, 40, 1.2f}, {1, 0, 0, 1}, "unlit");  // post, front at 3.6
    Box({-3, 5, 150}, {28, 22, 28}, {1, 1, 1, 1}, "unlit");      // cloud
    gl->Draw(scene);
    // Rows from the top: the wall covers the middle band of the picture.
    const int mid = kH / 2;
    const int postX = kW / 2 + 9;  // 2 units right of centre at 63 away
    EXPECT_LE(ColourDistance(gl->At(postX, mid), {0, 0, 255}), 1) << "post through the wall";
    EXPECT_LE(ColourDistance(gl->At(kW / 2 - 8, mid), {0, 0, 255}), 1) << "cloud through the wall";
    EXPECT_LE(ColourDistance(gl->At(postX, mid - 60), {255, 0, 0}), 1) << "post above the wall";
}

TEST_F(GameViewDepthTest, SurfacesTwoHundredthsApartKeepTheirOrderAt160Away) {
    // With the camera's whole 0.3 to 1200 on 16 bits, depth steps are over a
    // unit this far out; spread over what is drawn they are a few thousandths.
    Box({0, 5, 100}, {400, 600, 0.01f}, {1, 0, 0, 1}, "unlit");
    Box({0, 5, 100.02f}, {400, 600, 0.01f}, {0, 0, 1, 1}, "unlit");
    gl->Draw(scene);
    int red = 0;
    for (int y = 10; y < kH - 10; y += 10)
        for (int x = 10; x < kW - 10; x += 10) red += gl->At(x, y).r > 200;
    EXPECT_EQ(red, ((kH - 20 + 9) / 10) * ((kW - 20 + 9) / 10));
}

}  // namespace
