/*
 * Builds a complete level map in code so that tests can drive MapFeature through scene frames and
 * inspect the result. The constructor wires all parts while the map root is inactive, then
 * activates it, at which point the pools fill themselves through BuildNode. The helpers below read
 * the state back: how many nodes are in use, which pool a node belongs to, where the content
 * stands and what colour a renderer has. The scene is borrowed and has to outlive the rig.
 */
#pragma once
// A level map wired to plain objects: four node pools of bare node
// templates under one map root, marbles with rigid bodies, a burst, the
// scroll content, camera, light, sky material and background plane.
#include <array>
#include <memory>
#include <string>

#include "common/Pool.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "progression/MapComponent.h"
#include "progression/MapFeature.h"

namespace map_testing {

constexpr int kMarbles = 12;

struct MapRig {
    // Sizes are in the order circles, squares, hexagons, triangles. A small size lets a test run a
    // pool dry.
    explicit MapRig(engine::Scene& scene, std::array<int, 4> poolSizes = {46, 46, 46, 46})
        : scene(scene) {
        using engine::SceneObject;
        map = scene.CreateObject("MapFeature")->AddComponent<MapFeature>();
        root = scene.CreateObject("MapRoot");
        root->SetActive(false);  // the pools make their copies once wired
        const char* names[] = {"Circles", "Squares", "Hexagons", "Triangles"};
        // One index ties together the name, the size, the pool and the result of PoolOf, so the
        // order of names must match the four assignments below.
        for (int i = 0; i < 4; ++i) {
            pools[i] = scene.CreateObject(names[i], root->transform())->AddComponent<Pool>();
            pools[i]->poolPart = NodeTemplate(names[i]);
            pools[i]->size = poolSizes[i];
        }
        map->circlePool = pools[0];
        map->squarePool = pools[1];
        map->hexPool = pools[2];
        map->trianglePool = pools[3];
        map->marbles = scene.CreateObject("Marbles", root->transform());
        for (int k = 0; k < kMarbles; ++k)
            scene.CreateObject("Marble", map->marbles->transform())
                ->AddComponent<engine::RigidBody>();
        map->blow = scene.CreateObject("Blow", root->transform());
        map->blow->SetActive(false);
        map->mapUIContent = scene.CreateObject("Content");
        // contentHeight reads the size from this component, so the content object cannot do
        // without it.
        map->mapUIContent->AddComponent<engine::RectTransform>();
        map->mainCamera = scene.CreateObject("Camera")->AddComponent<engine::Camera>();
        map->mainLight = scene.CreateObject("Light")->AddComponent<engine::Light>();
        map->skybox = std::make_shared<engine::Material>();
        map->background = scene.CreateObject("Background");
        map->background->AddComponent<engine::MeshRenderer>();
        map->mapButton = scene.CreateObject("MapButton");
        map->mapButton->SetActive(false);
        // Has to come last: activation makes the pools build their nodes, which needs the template
        // and size of each pool to be set.
        root->SetActive(true);
    }

    engine::Template NodeTemplate(const std::string& name) {
        // The template captures this rig by address, so the rig must not be copied or moved while
        // a pool may still build nodes. The four templates differ in name only.
        return {name, [this](engine::Scene& s) { return BuildNode(s); }};
    }

    // Makes one node with a child object for each part that MapComponent refers to, and returns it
    // for the pool to keep.
    engine::SceneObject* BuildNode(engine::Scene& s) {
        engine::SceneObject* o = s.CreateObject("Node");
        auto* node = o->AddComponent<MapComponent>();
        auto child = [&](const char* n) { return s.CreateObject(n, o->transform()); };
        node->text = child("Number")->AddComponent<engine::Text>();
        node->completeIcon = child("Tick");
        node->completeIcon->AddComponent<engine::Image>();
        node->gauge = child("Gauge");
        node->gaugeProgress =
            s.CreateObject("Fill", node->gauge->transform())->AddComponent<engine::Image>();
        node->highlight = child("Glow");
        // Goes through the addresses of the three fields, so each gets a mesh object and renderer
        // of its own and can be coloured separately.
        for (auto* field : {&node->maze, &node->unlockedBackground, &node->lockedBackground}) {
            *field = child("Mesh");
            (*field)->AddComponent<engine::MeshRenderer>();
        }
        node->oldMaterial = oldMaterial;
        node->newMaterial = newMaterial;
        return o;
    }

    engine::Transform* content() const { return map->mapUIContent->transform(); }
    float contentY() const { return content()->localPosition().y; }
    float contentHeight() const {
        return map->mapUIContent->GetComponent<engine::RectTransform>()->sizeDelta.y;
    }
    int usedNodes() const {
        int n = 0;
        for (Pool* p : pools) n += static_cast<int>(p->used.size());
        return n;
    }
    // Index of the pool (circle, square, hexagon, triangle) a node came from.
    int PoolOf(const MapComponent* node) const {
        // Tells the pool by the node's direct parent; a node moved elsewhere gives -1.
        for (int i = 0; i < 4; ++i)
            if (node->transform()->parent() == pools[i]->transform()) return i;
        return -1;
    }
    static engine::Rgba RendererColor(engine::SceneObject* o) {
        // The object itself must carry a MeshRenderer with a material, as neither is checked.
        return o->GetComponent<engine::MeshRenderer>()->material()->color();
    }
    static std::shared_ptr<engine::Material> Named(const char* name) {
        auto m = std::make_shared<engine::Material>();
        m->name = name;
        return m;
    }
    void Frames(float dt, int count) {
        for (int i = 0; i < count; ++i) scene.Frame(dt);
    }

    engine::Scene& scene;
    MapFeature* map = nullptr;
    engine::SceneObject* root = nullptr;
    std::array<Pool*, 4> pools{};
    // Both materials are initialised before the constructor body runs, so they exist when the root
    // is activated and the nodes take them.
    std::shared_ptr<engine::Material> oldMaterial = Named("old");
    std::shared_ptr<engine::Material> newMaterial = Named("new");
};

}  // namespace map_testing
