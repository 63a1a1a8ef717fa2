/*
 * Fills a scene with a ring maze, a heap of coloured balls, confetti and a sample interface, to
 * exercise rendering and UI without game logic. BuildDemoScene sets up the camera, light and sky,
 * then creates the maze object that the rings, blocks and back plate hang from. The balls are
 * placed in world space without physics, so they stay put while the maze spins. The config decides
 * the ring and ball counts and which optional parts are built.
 */
#include "testbed/DemoScene.h"

#include <cmath>

#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"

using namespace engine;

namespace {

Rgba Rgb255(int r, int g, int b) { return {r / 255.0f, g / 255.0f, b / 255.0f, 1}; }

// Turns the maze stand-in slowly so screenshots at different times differ.
class DemoSpin : public Component {
public:
    float degreesPerSecond = 20;
    void Update() override {
        // The angle comes from the total time rather than a running sum, so it depends on the
        // moment and not on the frame rate. At 20 degrees per second a full turn takes 18 s.
        const float angle = static_cast<float>(scene().clock().time()) * degreesPerSecond;
        transform()->SetLocalEulerAngles({0, 0, -angle});
    }
};

std::shared_ptr<Material> MakeMaterial(const char* name, Rgba color, float gloss = 0) {
    auto m = std::make_shared<Material>();
    m->name = name;
    m->SetColor(color);
    m->SetFloat("_Glossiness", gloss);
    return m;
}

SceneObject* MeshObject(Scene& s, const char* name, Transform* parent, std::shared_ptr<Mesh> mesh,
                        std::shared_ptr<Material> mat) {
    SceneObject* o = s.CreateObject(name, parent);
    auto* r = o->AddComponent<MeshRenderer>();
    r->mesh = std::move(mesh);
    r->SetSharedMaterial(std::move(mat));
    return o;
}

void BuildWorld(Scene& s) {
    SceneObject* cam = s.CreateObject("Main Camera");
    cam->tag = "MainCamera";
    cam->transform()->SetPosition({0, 0, -52});
    cam->AddComponent<Camera>()->fieldOfView = 60;
    SceneObject* light = s.CreateObject("Directional Light");
    light->transform()->SetEulerAngles({28, -22, 0});
    light->AddComponent<Light>();
    auto sky = std::make_shared<Material>();
    sky->name = "Sky";
    sky->shader = "sky";
    sky->SetColor("_Color2", Rgb255(130, 184, 247));
    RenderSettings& rs = s.renderSettings;
    rs.skybox = sky;
    rs.shadowDistance = 100;
    rs.fog = true;
    // The fog has the same colour as the sky's _Color2, so distant things fade into the
    // background. It starts at 60, beyond the maze's centre, which is 52 from the camera.
    rs.fogColor = Rgb255(130, 184, 247);
    rs.fogStartDistance = 60;
    rs.fogEndDistance = 160;
}

// A plate behind the maze that catches its shadows; the sky shows around it.
void BuildBackPlate(Scene& s, const DemoConfig& c, Transform* maze) {
    // Uses the same ring spacing as BuildMaze, so the plate reaches past the walls: three rings
    // give a radius of 20, while the outer wall ends at 14.9.
    const float radius = 9.5f + static_cast<float>(c.rings) * (c.rings > 3 ? 4.9f : 3.5f);
    SceneObject* plate = MeshObject(s, "BackPlate", maze, meshes::Cylinder(radius, 1, 64),
                                    MakeMaterial("BackPlate", Rgb255(148, 157, 255)));
    plate->transform()->SetLocalPosition({0, 0, 3});
    // The quarter turn tips the disc to face the camera.
    plate->transform()->SetLocalEulerAngles({90, 0, 0});
    plate->GetComponent<MeshRenderer>()->castShadows = false;
}

void BuildMaze(Scene& s, const DemoConfig& c, Transform* maze) {
    auto wall = MakeMaterial("Maze", Rgb255(0, 119, 255), 0.3f);
    auto block = meshes::Box({0.8f, 1, 5});
    for (int i = 0; i < c.rings; ++i) {
        // Up to three rings lie 3.5 apart, at 7.5, 11 and 14.5; larger mazes use 4.9. The spacing
        // is repeated for the block length below and in BuildBackPlate, and the three must match.
        const float r = 7.5f + static_cast<float>(i) * (c.rings > 3 ? 4.9f : 3.5f);
        // Each ring's gap is turned 137 degrees further than the last, so the openings don't line
        // up.
        const float gapAt = static_cast<float>(i) * 137.0f;
        MeshObject(s, "Ring", maze, meshes::ArcPrism(r - 0.4f, r + 0.4f, gapAt + 20, 320, 5, 48),
                   wall);
        // Blocks bridge a ring to the next one out, so the outermost ring gets none.
        if (i + 1 == c.rings) continue;
        for (int k = 0; k < 2; ++k) {
            const float a = glm::radians(gapAt + 120 + 140.0f * static_cast<float>(k));
            const float len = c.rings > 3 ? 4.9f : 3.5f;
            SceneObject* b = MeshObject(s, "Block", maze, block, wall);
            // Sine for x and cosine for y measure the angle clockwise from straight up, which is
            // why the block is rotated by -a to lie along the radius. Its centre sits halfway to
            // the next ring: 7.5 + 1.75 = 9.25 for the first.
            b->transform()->SetLocalPosition(Vec3(std::sin(a), std::cos(a), 0) * (r + len * 0.5f));
            b->transform()->SetLocalEulerAngles({0, 0, -glm::degrees(a)});
            // The shared block is one unit long, so the scale is its length. It runs between the
            // middles of both walls, which hides its ends inside them.
            b->transform()->SetLocalScale({1, len, 1});
        }
    }
}

void BuildBalls(Scene& s, const DemoConfig& c) {
    auto ball = meshes::Sphere(0.4f, 14, 9);
    auto base = MakeMaterial("Ball", {1, 1, 1, 1}, 0.7f);
    int made = 0;
    // Stops at the requested count or after six layers, so a very large count yields fewer balls
    // than asked for.
    for (int layer = 0; made < c.balls && layer < 6; ++layer) {
        const float z = -1.6f + 1.05f * static_cast<float>(layer % 4);
        for (int row = -9; row <= 9 && made < c.balls; ++row)
            for (int col = -9; col <= 9 && made < c.balls; ++col) {
                // Every other row is shifted by half a ball spacing, and the shift alternates
                // between layers. Neighbours in adjacent rows end up about 0.82 apart, as they do
                // within a row. The bit test also works for negative rows, where a remainder could
                // be -1.
                const Vec2 p(0.82f * (static_cast<float>(col) +
                                      0.5f * static_cast<float>((row + layer) & 1)),
                             0.71f * static_cast<float>(row) - 1.2f);
                // Keeps the heap round and inside the innermost ring, whose inner face is at 7.1.
                if (glm::length(p) > 6.4f) continue;
                SceneObject* o = MeshObject(s, "Ball", nullptr, ball, base);
                o->transform()->SetPosition({p.x, p.y, z});
                // Steps of 0.618 round the colour circle give 0, 0.618, 0.236 and so on, so
                // consecutive balls differ clearly.
                const float hue = std::fmod(static_cast<float>(made) * 0.618f, 1.0f);
                o->GetComponent<MeshRenderer>()->material()->SetColor(HSVToRGB(hue, 0.75f, 1));
                ++made;
            }
    }
}

void BuildConfetti(Scene& s) {
    SceneObject* o = s.CreateObject("Confetti");
    o->transform()->SetPosition({0, 14, -12});
    auto* p = o->AddComponent<ParticleSystem>();
    p->look = ParticleSystem::Look::Confetti;
    p->burstCount = 120;
    p->startSpeed = {6, 14};
    p->startSize = {0.5f, 0.9f};
    p->lifetime = {2.5f, 3.5f};
    p->gravity = {0, -6, 0};
    p->drag = 1.2f;
    p->spreadDegrees = 70;
    p->colors = {Rgb255(255, 71, 87), Rgb255(255, 200, 40), Rgb255(46, 213, 115),
                 Rgb255(30, 144, 255), Rgb255(200, 90, 255)};
}

// Common base of labels and panels. The anchor is a fraction of the parent and pos an offset from
// it, so with {0.5, 1} a negative y moves down from the middle of the top edge.
SceneObject* UiNode(Scene& s, const char* name, Transform* parent, Vec2 anchor, Vec2 pos,
                    Vec2 size) {
    SceneObject* o = s.CreateObject(name, parent);
    auto* rt = o->AddComponent<RectTransform>();
    rt->SetAnchor(anchor);
    rt->sizeDelta = size;
    o->transform()->SetLocalPosition({pos, 0});
    return o;
}

Text* Label(Scene& s, const char* name, Transform* parent, Vec2 anchor, Vec2 pos, const char* text,
            float size, Rgba color = {1, 1, 1, 1}) {
    auto* t = UiNode(s, name, parent, anchor, pos, {1000, size * 1.4f})->AddComponent<Text>();
    t->text = text;
    t->fontSize = size;
    t->color = color;
    return t;
}

// A radius of half the height gives round ends: 22 for the 44-high bar, and 45 turns a 90 by 90
// panel into a circle.
Image* Panel(Scene& s, const char* name, Transform* parent, Vec2 anchor, Vec2 pos, Vec2 size,
             Rgba color, float radius) {
    auto* img = UiNode(s, name, parent, anchor, pos, size)->AddComponent<Image>();
    img->color = color;
    img->cornerRadius = radius;
    return img;
}

void BuildProgress(Scene& s, Transform* canvas) {
    Panel(s, "BarBack", canvas, {0.5f, 1}, {0, -330}, {640, 44}, {1, 1, 1, 0.35f}, 22);
    Image* fill =
        Panel(s, "BarFill", canvas, {0.5f, 1}, {0, -330}, {640, 44}, Rgb255(46, 213, 115), 22);
    fill->fillMethod = FillMethod::Horizontal;
    // The fill keeps the full rectangle of BarBack and shows progress through this fraction alone:
    // 0.62 of 640 is about 397 units.
    fill->fillAmount = 0.62f;
    for (int k = 0; k < 3; ++k) {
        const Vec2 at{-200.0f + 200.0f * static_cast<float>(k), -430};
        Panel(s, "Checkpoint", canvas, {0.5f, 1}, at, {90, 90}, {1, 1, 1, 0.9f}, 45);
        Image* radial =
            Panel(s, "Filler", canvas, {0.5f, 1}, at, {70, 70}, Rgb255(255, 113, 71), 35);
        radial->fillMethod = FillMethod::Radial360;
        // The three checkpoints show 0.25, 0.55 and 0.85, so different stages of the radial fill
        // are visible at once.
        radial->fillAmount = 0.25f + 0.3f * static_cast<float>(k);
    }
}

void BuildButtons(Scene& s, Transform* canvas) {
    Image* play =
        Panel(s, "PlayButton", canvas, {0.5f, 0}, {0, 260}, {560, 170}, Rgb255(255, 159, 26), 50);
    auto* button = play->gameObject()->AddComponent<Button>();
    Text* caption = Label(s, "Caption", play->transform(), {0.5f, 0.5f}, {0, 0}, "PLAY", 90);
    // The listener holds a plain pointer to the caption, which is a child of the button, so the
    // caption must not be removed while the button can still be clicked.
    button->AddListener([caption] { caption->text = "GO!"; });
    Image* field =
        Panel(s, "LevelInput", canvas, {0.5f, 0}, {0, 470}, {420, 110}, {1, 1, 1, 0.95f}, 24);
    auto* input = field->gameObject()->AddComponent<InputField>();
    input->textComponent =
        Label(s, "Text", field->transform(), {0.5f, 0.5f}, {0, 0}, "", 64, Rgb255(40, 40, 60));
    input->contentType = InputField::ContentType::IntegerNumber;
    // Set last, once the field has its label and content type.
    input->SetText("42");
}

void BuildInterface(Scene& s) {
    SceneObject* canvasObject = s.CreateObject("Canvas");
    canvasObject->AddComponent<RectTransform>();
    canvasObject->AddComponent<Canvas>();
    canvasObject->AddComponent<GraphicRaycaster>();
    // Input needs the event system as well as the canvas's raycaster; without them the button and
    // the field would only be drawn.
    s.CreateObject("EventSystem")->AddComponent<EventSystem>();
    Transform* canvas = canvasObject->transform();
    Label(s, "Level", canvas, {0.5f, 1}, {0, -120}, "LEVEL 100", 80);
    Label(s, "Score", canvas, {0.5f, 1}, {0, -230}, "12 345", 120);
    BuildProgress(s, canvas);
    BuildButtons(s, canvas);
    Text* boss = Label(s, "BossLabel", canvas, {0.5f, 0.5f}, {0, 420}, "BOSS LEVEL", 115,
                       Rgb255(60, 60, 60));
    boss->transform()->SetLocalEulerAngles({0, 0, -30});
}

}  // namespace

void BuildDemoScene(Scene& s, const DemoConfig& c) {
    BuildWorld(s);
    SceneObject* maze = s.CreateObject("Maze");
    // The spin sits on the parent object, so it turns walls and plate together.
    if (c.spin) maze->AddComponent<DemoSpin>();
    BuildMaze(s, c, maze->transform());
    BuildBackPlate(s, c, maze->transform());
    BuildBalls(s, c);
    if (c.confetti) BuildConfetti(s);
    if (c.interface) BuildInterface(s);
}

void RegisterDemoScene() {
    // Only registers the builder, with the default config; nothing is built until the scene is
    // loaded under this name.
    Scene::RegisterBuilder(kDemoScene, [](Scene& s) { BuildDemoScene(s, DemoConfig{}); });
}
