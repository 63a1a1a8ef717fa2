/*
 * Builds a Maze inside a scene of its own, wires it by hand and records what it reports. The
 * constructor opens the preferences and sets the cohort, fills in the maze's pools, keepers and
 * listener while the root object is inactive, and activates it last. Tests then call the maze's
 * builders and read the used lists of the pools, or look at the recorded reports. The destructor
 * closes the preferences, so each fixture pairs one open with one close.
 */
#pragma once
// A maze with plain pools (no meshes, no physics), enough to check where the
// builders put pieces and how the maze counts balls. Wall pieces carry the
// unit box collider of the game's template, which the solver's map reads. The pools are as large as
// the scene makes them, so a build that runs out here runs out in the game.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/BoxCollider.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/PublisherService.h"
#include "engine/scene/Scene.h"
#include "maze/Ball.h"
#include "maze/FillElement.h"
#include "maze/FollowPart.h"
#include "maze/Maze.h"
#include "maze/MazeListener.h"
#include "maze/MazePart.h"
#include "maze/MazePoolSizes.h"

template <class T>
engine::Template PieceTemplate(const char* name) {
    // The lambda keeps the pointer and not the text, so name has to outlive the template. The
    // string literals passed below do.
    return {name, [name](engine::Scene& s) {
                engine::SceneObject* o = s.CreateObject(name);
                o->AddComponent<T>();
                return o;
            }};
}

// Writes down what the maze reports, as the level play manager hears it.
struct MazeReports : MazeListener {
    struct Report {
        bool subLevelDone;
        std::int64_t amount;
        int shown;
        bool operator==(const Report&) const = default;
    };
    std::vector<Report> reports;
    // Sum of the amounts of both kinds of report, so it equals the total over reports as long as a
    // test changes neither by hand.
    std::int64_t score = 0;

    void OnBallOut(std::int64_t amount, int shown) override {
        reports.push_back({false, amount, shown});
        score += amount;
    }
    void OnSubLevelDone(std::int64_t amount, int shown) override {
        reports.push_back({true, amount, shown});
        score += amount;
    }
};

struct MazeFixture {
    engine::Scene scene;
    Maze* maze = nullptr;
    MazeReports heard;

    // A null cohort passes no value at all, while an empty string passes a value that is empty.
    // The two reach the publisher service as different arguments.
    explicit MazeFixture(const char* cohort = nullptr) {
        engine::Preferences::Open(":memory:");
        engine::PublisherService::ResetForTests(cohort ? std::optional<std::string>(cohort)
                                                       : std::nullopt);
        engine::SceneObject* root = scene.CreateObject("Maze");
        // Set before the Maze component is added and undone only after the last field is assigned,
        // so that nothing tied to activation meets a half-wired maze.
        root->SetActive(false);
        maze = root->AddComponent<Maze>();
        // The maze holds the address of this fixture's own recorder, so the fixture must stay in
        // place for as long as the maze can report.
        maze->listener = &heard;
        const MazePoolSizes n;
        maze->mazeParts = MakePool("mazeParts", root, WallTemplate(), n.walls);
        maze->cylindersParts = MakePool("cyl", root, PieceTemplate<MazePart>("cyl"), n.caps);
        maze->cornersParts = MakePool("corners", root, CornerTemplate(), n.corners);
        maze->trianglesPool = MakePool("tri", root, PieceTemplate<FillElement>("tri"), n.triangles);
        maze->hexasPool = MakePool("hex", root, PieceTemplate<FillElement>("hex"), n.hexagons);
        maze->followPartsPool = MakePool("follow", root, PieceTemplate<FollowPart>("f"), n.guides);
        maze->followTrianglePartsPool =
            MakePool("ftri", root, PieceTemplate<FollowPart>("ft"), n.guideTriangles);
        maze->followHexaPartsPool =
            MakePool("fhex", root, PieceTemplate<FollowPart>("fh"), n.guideHexagons);
        engine::SceneObject* ballsHolder = scene.CreateObject("BallsHolder");
        ballsHolder->SetActive(false);
        maze->ballsPool = MakePool("balls", ballsHolder, PieceTemplate<Ball>("ball"), n.balls);
        maze->balls = scene.CreateObject("Balls", root->transform());
        maze->frontKeeper = scene.CreateObject("Front", root->transform());
        maze->backKeeper = scene.CreateObject("Back", root->transform());
        maze->circleMiddleFollowPart =
            scene.CreateObject("cm", root->transform())->AddComponent<FollowPart>();
        maze->squareMiddleFollowPart =
            scene.CreateObject("sm", root->transform())->AddComponent<FollowPart>();
        for (int i = 0; i < 4; ++i)
            maze->backsides.push_back(scene.CreateObject("bs", root->transform()));
        root->SetActive(true);
        ballsHolder->SetActive(true);
    }
    ~MazeFixture() { engine::Preferences::Close(); }

    Pool* MakePool(const char* name, engine::SceneObject* parent, engine::Template t, int size) {
        engine::SceneObject* o = scene.CreateObject(name, parent ? parent->transform() : nullptr);
        auto* p = o->AddComponent<Pool>();
        // The template and size arrive after the component is added, which is why the constructor
        // keeps both parents inactive while it makes pools.
        p->poolPart = std::move(t);
        p->size = size;
        return p;
    }

    static engine::Template WallTemplate() {
        return {"wall", [](engine::Scene& s) {
                    engine::SceneObject* o = s.CreateObject("wall");
                    o->AddComponent<engine::BoxCollider>();
                    o->AddComponent<MazePart>();
                    return o;
                }};
    }

    static engine::Template CornerTemplate() {
        return {"corner", [](engine::Scene& s) {
                    engine::SceneObject* o = s.CreateObject("corner");
                    o->AddComponent<MazePart>();
                    // The shape becomes the corner's first child, and tests read its offset and
                    // scale through GetChild(0).
                    s.CreateObject("shape", o->transform());
                    return o;
                }};
    }

    // Polar angle (clockwise from +y) of a piece's local position, 0..360.
    static float AngleOf(const IPoolable* p) {
        const engine::Vec3 v = p->transform()->localPosition();
        // With x given before y the angle starts at +y and grows towards +x: (1, 0) gives 90 and
        // (-1, 0) gives -90, which becomes 270 below.
        float a = glm::degrees(std::atan2(v.x, v.y));
        // A tiny negative angle can round to exactly 360 here, so a caller comparing with 0 has to
        // fold the result first.
        return a < 0 ? a + 360 : a;
    }
};
