// The level map: four pools of small 3D maze nodes, the marbles, the burst,
// the list content the camera follows, and the map's buttons.
#include <cmath>

#include "assembly/CameraFit.h"
#include "assembly/MapNodeView.h"
#include "assembly/MapPlayPlacement.h"
#include "assembly/SceneKit.h"
#include "assembly/SceneMeta.h"
#include "assembly/SceneStyle.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/ParticleSystem.h"
#include "game/GameSystem.h"
#include "progression/MapButton.h"
#include "progression/MapComponent.h"
#include "progression/MapFeature.h"
#include "progression/MapScroll.h"
#include "progression/StartLevelButton.h"

using engine::SceneObject;
using engine::Transform;
using engine::Vec2;
using engine::Vec3;
using kit::Hex;
namespace m = engine::meshes;

namespace {

// Canvas units per world unit on the map (the camera stands 8 in front).
constexpr float kMapDistance = 8;

struct NodeMeshes {
    std::shared_ptr<engine::Mesh> shape[4];  // circle, square, hexagon, triangle
    std::shared_ptr<engine::Mesh> plate, glow, floor;
};

// A tiny maze of the node's family, flat in x-z (it is turned to face the
// camera), about 110 units across.
std::shared_ptr<engine::Mesh> NodeMaze(int shape) {
    auto mesh = std::make_shared<engine::Mesh>();
    auto add = [&](const std::shared_ptr<engine::Mesh>& part) { m::Append(*mesh, *part, Vec3(0)); };
    if (shape == 0) {
        add(m::ArcPrism(44, 52, 30, 300, 20, 24));
        add(m::ArcPrism(20, 28, 200, 300, 20, 24));
    } else {
        const int sides = shape == 1 ? 4 : shape == 2 ? 6 : 3;
        const float turn = shape == 1 ? 45.0f : shape == 2 ? 0.0f : 90.0f;
        std::vector<Vec2> outer, inner;
        for (int k = 0; k < sides; ++k) {
            const float a = glm::radians(turn + 360.0f / sides * k);
            outer.push_back({54 * std::cos(a), 54 * std::sin(a)});
            inner.push_back({44 * std::cos(a), 44 * std::sin(a)});
        }
        // The rim as one bar per side, with a gap on the first side.
        for (int k = 1; k < sides; ++k) {
            const Vec2 a = (outer[k] + inner[k]) * 0.5f,
                       b = (outer[(k + 1) % sides] + inner[(k + 1) % sides]) * 0.5f;
            const Vec2 d = b - a;
            auto bar = m::Box({glm::length(d) + 8, 8, 20});
            const float ang = std::atan2(d.y, d.x);
            for (auto& p : bar->positions) {
                const Vec2 r(p.x * std::cos(ang) - p.y * std::sin(ang),
                             p.x * std::sin(ang) + p.y * std::cos(ang));
                p = Vec3(r + (a + b) * 0.5f, p.z);
            }
            for (auto& n : bar->normals) {
                const Vec2 r(n.x * std::cos(ang) - n.y * std::sin(ang),
                             n.x * std::sin(ang) + n.y * std::cos(ang));
                n = Vec3(r, n.z);
            }
            add(bar);
        }
        auto core = m::Box({28, 8, 20});
        add(core);
    }
    // From the maze plane (x-y, depth z) to the node's flat x-z frame.
    for (auto& p : mesh->positions) p = Vec3(p.x, p.z, p.y);
    for (auto& n : mesh->normals) n = Vec3(n.x, n.z, n.y);
    for (size_t i = 0; i + 2 < mesh->indices.size(); i += 3)
        std::swap(mesh->indices[i + 1], mesh->indices[i + 2]);
    mesh->RecalculateBounds();
    return mesh;
}

NodeMeshes MakeNodeMeshes() {
    NodeMeshes n;
    for (int i = 0; i < 4; ++i) n.shape[i] = NodeMaze(i);
    n.plate = m::MapNode(66, 14, 36);
    n.glow = m::MapNode(82, 4, 36);
    n.floor = m::Box({150, 6, 60});
    return n;
}

engine::Template NodeTemplate(const NodeMeshes& meshes, int shape, const SceneAssets& a,
                              engine::Camera* camera, Transform* labels) {
    auto mazeOld = kit::Lit("MapMazeClassic", {1, 1, 1, 1}, 0.3f);
    // Matte: the new style lights the map from the front, and a glossy face
    // turned to the camera would shine white.
    auto mazeNew = kit::Lit("MapMazeNewStyle", {1, 1, 1, 1}, 0.1f);
    auto unlocked = kit::Lit("MapPlate", {1, 1, 1, 1}, 0.2f);
    auto locked = kit::Lit("MapPlateLocked", Hex(0xB8BCC8), 0.1f);
    auto glow = kit::Unlit("MapGlow", Hex(0xFFF4B0));
    auto gaugeBack = Hex(0xFFFFFF, 0.55f);
    (void)a;
    return {"MapNode", [=](engine::Scene& s) {
                SceneObject* root = s.CreateObject("MapNode");
                root->transform()->SetLocalScale(Vec3(0.01f));
                auto* node = root->AddComponent<MapComponent>();
                // Children stand flat in x-z and are turned to face the camera.
                auto facing = [&](const char* name, std::shared_ptr<engine::Mesh> mesh,
                                  std::shared_ptr<engine::Material> mat, float z) {
                    SceneObject* o = kit::Object(s, name, root->transform(), {0, 0, z});
                    o->transform()->SetLocalEulerAngles({-90, 0, 0});
                    kit::AddRenderer(o, mesh, mat);
                    return o;
                };
                node->unlockedBackground = facing("Unlocked", meshes.plate, unlocked, 8);
                // The glow rides on the plate, so a boss plate's scale widens it too
                // (4 units nearer the camera, the plate's local -y).
                node->highlight =
                    kit::Object(s, "Highlight", node->unlockedBackground->transform(), {0, -4, 0});
                kit::AddRenderer(node->highlight, meshes.glow, glow);
                node->lockedBackground = facing("Locked", meshes.plate, locked, 8);
                node->maze = facing("Maze", meshes.shape[shape], mazeOld, -6);
                node->oldMaterial = mazeOld;
                node->newMaterial = mazeNew;
                // A ledge below the node for the marbles to land on.
                // A tray in front of the plate's lower half for the marbles to land
                // in, walled so they stay; in the node's units (the root is scaled
                // by 0.01): a floor 1 x 0.5 world units, walls 0.4 high.
                auto wall = [&](const char* name, Vec3 at, Vec3 size) {
                    SceneObject* w = kit::Object(s, name, root->transform(), at);
                    w->transform()->SetLocalScale(size);
                    w->AddComponent<engine::BoxCollider>();
                };
                wall("TrayFloor", {0, -42, -10}, {100, 6, 50});
                wall("TrayLeft", {-50, -25, -10}, {6, 40, 50});
                wall("TrayRight", {50, -25, -10}, {6, 40, 50});
                wall("TrayFront", {0, -25, -35}, {100, 40, 6});
                wall("TrayBack", {0, -25, 15}, {100, 40, 6});
                // Interface parts that follow the node on screen.
                SceneObject* label = kit::Ui(s, "NodeLabel", labels, {0, 0}, {0, 0}, {10, 10});
                const float k = 1920.0f / (2 * kMapDistance * std::tan(glm::radians(30.0f)));
                node->gauge =
                    kit::Ui(s, "Gauge", label->transform(), {0.5f, 0.5f}, {0, 0}, {3.72f * k, 22});
                node->gauge->GetComponent<engine::RectTransform>()->pivot = {0, 0.5f};
                // The bar runs between the two plates' rims, not across them.
                const float rim = 0.7f * k, span = 3.72f * k - 2 * rim;
                const float mid = rim + span / 2 - 3.72f * k / 2;
                kit::Panel(s, "Track", node->gauge->transform(), {0.5f, 0.5f}, {mid, 0}, {span, 22},
                           gaugeBack, 11);
                node->gaugeProgress = kit::Panel(s, "Fill", node->gauge->transform(), {0.5f, 0.5f},
                                                 {mid, 0}, {span, 22}, Hex(0x5BA6F0), 11);
                node->gaugeProgress->fillMethod = engine::FillMethod::Horizontal;
                // Number and tick sit beside the plate on its outer side, away from
                // both connectors; MapNodeLabel moves them out with a boss plate.
                node->text = kit::Label(s, "Number", label->transform(), {0.5f, 0.5f}, {0, 0},
                                        {180, 110}, 70, {1, 1, 1, 1});
                engine::Image* tick = kit::Panel(s, "Complete", label->transform(), {0.5f, 0.5f},
                                                 {0, 0}, {110, 110}, {1, 1, 1, 1}, 55);
                kit::Tick(s, tick->transform(), 120, {1, 1, 1, 1});
                node->completeIcon = tick->gameObject();
                label->SetActive(false);
                auto* follow = root->AddComponent<MapNodeLabel>();
                follow->label = label;
                follow->camera = camera;
                follow->plate = node->unlockedBackground->transform();
                follow->beside = {node->text->transform(), tick->transform()};
                follow->unitsPerWorldUnit = k;
                return root;
            }};
}

SceneObject* BuildMarbles(engine::Scene& s, const SceneAssets& a, Transform* parent) {
    SceneObject* marbles = kit::Object(s, "Marbles", parent);
    for (int k = 0; k < 16; ++k) {
        SceneObject* m = kit::Object(s, "Marble" + std::to_string(k), marbles->transform());
        m->transform()->SetLocalScale(Vec3(0.09f));
        auto* r = kit::AddRenderer(m, a.ball, a.ball_);
        r->material()->SetColor(engine::HSVToRGB(k / 16.0f, 0.8f, 1));
        m->AddComponent<engine::SphereCollider>();
        auto* body = m->AddComponent<engine::RigidBody>();
        body->carriedByParent = false;
        // Damped so that they settle in the node's tray instead of rolling on.
        body->angularDrag = 2;
        body->drag = 0.3f;
        m->SetActive(false);
    }
    return marbles;
}

SceneObject* BuildBurst(engine::Scene& s, const SceneAssets& a, Transform* parent) {
    SceneObject* blow = kit::Object(s, "Blow", parent);
    auto* fx = blow->AddComponent<engine::ParticleSystem>();
    fx->burstCount = 60;
    fx->startSpeed = {1.5f, 3.5f};
    fx->startSize = {0.05f, 0.12f};
    fx->lifetime = {0.5f, 1.0f};
    fx->gravity = {0, -3, 0};
    fx->colors = {Hex(0xFFE066), Hex(0xFF7AA2), Hex(0x7AD7FF), Hex(0xFFFFFF)};
    fx->mesh = a.sphere;
    fx->material = kit::Unlit("Spark", {1, 1, 1, 1});
    blow->SetActive(false);
    return blow;
}

}  // namespace

void BuildLevelMap(engine::Scene& s, const SceneAssets& a, GameInterface& ui, const MetaWiring& w) {
    auto* map = w.map;
    map->gameSystem = w.system;
    map->mainLight = w.light;
    map->mainCamera = w.camera;
    map->skybox = a.skybox;
    map->background = w.background;
    Transform* view = ui.mapView->transform();
    SceneObject* labels = kit::UiFill(s, "NodeLabels", view);
    SceneObject* world = s.CreateObject("Map");
    world->transform()->SetLocalPosition({50, 0, -10 + kMapDistance});
    world->SetActive(false);
    const NodeMeshes meshes = MakeNodeMeshes();
    Pool** pools[4] = {&map->circlePool, &map->squarePool, &map->hexPool, &map->trianglePool};
    const char* names[4] = {"CirclePool", "SquarePool", "HexPool", "TrianglePool"};
    for (int i = 0; i < 4; ++i)
        *pools[i] = kit::MakePool(s, names[i], world->transform(),
                                  NodeTemplate(meshes, i, a, w.camera, labels->transform()),
                                  MapFeature::kNodesNeeded[i]);
    map->marbles = BuildMarbles(s, a, world->transform());
    map->blow = BuildBurst(s, a, world->transform());
    world->SetActive(true);

    SceneObject* content = kit::Ui(s, "MapContent", view, {0.5f, 1}, {0, 0}, {0, 2688});
    auto* rt = content->GetComponent<engine::RectTransform>();
    rt->anchorMin = {0, 1};
    rt->anchorMax = {1, 1};
    rt->pivot = {0.5f, 1};
    map->mapUIContent = content;
    auto* scroll = content->AddComponent<MapScroll>();
    scroll->content = content;
    ui.mapView->AddComponent<MapDragInput>()->scroll = scroll;

    // On the current node, under its plate: it scrolls with the map.
    // Drawn over every node's labels and connectors.
    SceneObject* playRow = kit::UiFill(s, "PlayRow", view);
    SceneObject* playObject = kit::ButtonObject(s, "PlayButton", playRow->transform(), {0, 0},
                                                {0, 0}, {320, 120}, style::kGreen, "Play", 70);
    auto* play = playObject->AddComponent<StartLevelButton>();
    play->mapFeature = map;
    auto* placement = playObject->AddComponent<MapPlayPlacement>();
    placement->map = map;
    placement->camera = w.camera;
    if (auto* fit = w.camera->gameObject()->GetComponent<CameraFit>())
        fit->mapDistance = kMapDistance;
    auto* mapButton = kit::ButtonObject(s, "MapButton", ui.startMenu->transform(), style::kTopLeft,
                                        {100, -580}, {120, 120}, style::kCorner, "Map", 40)
                          ->AddComponent<MapButton>();
    mapButton->gameSystem = w.system;
    map->mapButton = mapButton->gameObject();
}
