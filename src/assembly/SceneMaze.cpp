#include "assembly/SceneMaze.h"

#include <cmath>

#include "assembly/SceneKit.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/SpringJoint.h"
#include "engine/scene/Animator.h"
#include "game/Keeper.h"
#include "maze/Ball.h"
#include "maze/BallPhysics.h"
#include "maze/FillElement.h"
#include "maze/FollowPart.h"
#include "maze/Maze.h"
#include "maze/MazePart.h"

using engine::SceneObject;
using engine::Template;
using engine::Vec3;

namespace {

Template WallTemplate(const SceneAssets& a) {
    return {"Wall", [a](engine::Scene& s) {
                SceneObject* o = s.CreateObject("Wall");
                kit::AddRenderer(o, a.box, a.wallOld);
                o->AddComponent<engine::BoxCollider>();
                auto* part = o->AddComponent<MazePart>();
                part->oldMaterial = a.wallOld;
                part->newMaterial = a.wallNew;
                return o;
            }};
}

Template CapTemplate(const SceneAssets& a) {
    return {"Cap", [a](engine::Scene& s) {
                // A cylinder standing along the maze's depth: its own turn is
                // never changed by the builders.
                SceneObject* o = s.CreateObject("Cap");
                o->transform()->SetLocalEulerAngles({90, 0, 0});
                kit::AddRenderer(o, a.cylinder, a.wallOld);
                auto* c = o->AddComponent<engine::CapsuleCollider>();
                c->radius = 0.5f;
                c->height = 2;
                c->direction = 1;
                auto* part = o->AddComponent<MazePart>();
                part->oldMaterial = a.wallOld;
                part->newMaterial = a.wallNew;
                return o;
            }};
}

Template CornerTemplate(const SceneAssets& a) {
    return {"Corner", [a](engine::Scene& s) {
                SceneObject* o = s.CreateObject("Corner");
                auto* part = o->AddComponent<MazePart>();
                part->oldMaterial = a.wallOld;
                part->newMaterial = a.wallNew;
                SceneObject* shape = s.CreateObject("Shape", o->transform());
                shape->transform()->SetLocalEulerAngles({-90, 0, 0});
                kit::AddRenderer(shape, a.corner, a.wallOld);
                auto* mc = shape->AddComponent<engine::MeshCollider>();
                mc->mesh = a.corner;
                mc->convex = true;
                return o;
            }};
}

Template FillCellTemplate(const SceneAssets& a, const char* name,
                          std::shared_ptr<engine::Mesh> mesh, bool hexagon) {
    return {name, [a, name, mesh, hexagon](engine::Scene& s) {
                SceneObject* o = s.CreateObject(name);
                if (hexagon) o->transform()->SetLocalEulerAngles({90, 0, 0});
                kit::AddRenderer(o, mesh, a.fill);
                auto* mc = o->AddComponent<engine::MeshCollider>();
                mc->mesh = mesh;
                mc->convex = true;
                auto* fill = o->AddComponent<FillElement>();
                fill->target = o;
                fill->oldMaterial = a.fill;
                fill->newMaterial = a.wallNew;
                return o;
            }};
}

// A guide piece: a trigger volume whose visible part slides in from behind
// (childOffset) and fades from white to the maze colour once solid. Turned
// pieces (hexagons, the middle disc) have their depth along local y, which
// the turn of 90 degrees about x points away from the camera.
//
// Hidden, the visible part waits 5 world units behind its place: a piece 4.25
// deep then starts at z 2.875, behind every ball (the keepers hold the balls
// within z 2.5 of the maze's plane). The
// offset is in the piece's own units, so it is divided by the scale the
// builders give its depth: 5 for squares and arcs, 1 for triangles and
// hexagons, 2.5 for the middle disc.
Template GuideTemplate(const SceneAssets& a, const char* name, std::shared_ptr<engine::Mesh> mesh,
                       bool turned, bool boxCollider, float depthScale) {
    return {name, [a, name, mesh, turned, boxCollider, depthScale](engine::Scene& s) {
                SceneObject* o = s.CreateObject(name);
                if (turned) o->transform()->SetLocalEulerAngles({90, 0, 0});
                auto* part = o->AddComponent<FollowPart>();
                const float back = 5 / depthScale;
                part->childOffset = turned ? Vec3(0, back, 0) : Vec3(0, 0, back);
                part->colliderPart = o;
                if (boxCollider) {
                    o->AddComponent<engine::BoxCollider>();
                } else {
                    auto* mc = o->AddComponent<engine::MeshCollider>();
                    mc->mesh = mesh;
                    mc->convex = true;
                }
                SceneObject* container = s.CreateObject("Renderers", o->transform());
                SceneObject* visual = s.CreateObject("Visual", container->transform());
                // 0.85 of the depth: solid, a tenth of the offset (0.5) behind its
                // place, the piece still ends in front of the backside plate (z 2.65).
                visual->transform()->SetLocalScale(turned ? Vec3(1, 0.85f, 1) : Vec3(1, 1, 0.85f));
                kit::AddRenderer(visual, mesh, a.follow);
                part->rendererContainerPart = container;
                part->rendererPart = visual;
                return o;
            }};
}

SceneObject* KeeperPlate(engine::Scene& s, engine::Transform* parent, const char* name, float z) {
    SceneObject* o = kit::Object(s, name, parent, {0, 0, z});
    o->AddComponent<engine::BoxCollider>();
    return o;
}

SceneObject* Backside(engine::Scene& s, const SceneAssets& a, engine::Transform* parent, int what) {
    // Each plate is sized by the catalogue along the axes its shape uses:
    // ring in x and y, square in x and z (turned), hexagon in x and z (turned).
    SceneObject* o = kit::Object(s, "Backside" + std::to_string(what), parent, {0, 0, 2.7f});
    std::shared_ptr<engine::Mesh> mesh = a.discZ;
    Vec3 scale(1, 1, 0.1f);
    if (what == 1) {
        mesh = a.box;
        o->transform()->SetLocalEulerAngles({-90, 0, 0});
        scale = {1, 0.1f, 1};
    } else if (what == 2) {
        mesh = a.backTriangle;
        scale = {1, 1, 1};
    } else if (what == 3) {
        mesh = a.backHexagon;
        o->transform()->SetLocalEulerAngles({90, 0, 0});
        scale = {1, 1, 1};
    }
    o->transform()->SetLocalScale(scale);
    kit::AddRenderer(o, mesh, a.backside, false);
    o->SetActive(false);
    return o;
}

}  // namespace

Template BallTemplate(const SceneAssets& a) {
    return {"Ball", [a](engine::Scene& s) {
                namespace bp = ball_physics;
                SceneObject* o = s.CreateObject("Ball");
                kit::AddRenderer(o, a.ball, a.ball_);
                o->AddComponent<engine::SphereCollider>()->radius = bp::kMeshRadius;
                auto* body = o->AddComponent<engine::RigidBody>();
                body->mass = bp::kMass;
                body->friction = bp::kFriction;
                body->restitution = bp::kRestitution;
                body->drag = bp::kLinearDrag;
                body->angularDrag = bp::kAngularDrag;
                body->continuousCollision = bp::kContinuousCollision;
                auto* spring = o->AddComponent<engine::SpringJoint>();
                spring->stiffness = bp::kChainStiffness;
                spring->damping = bp::kChainDamping;
                spring->minDistance = 0;
                spring->maxDistance = bp::kChainSlack;
                o->AddComponent<Ball>();
                return o;
            }};
}

Maze* BuildMaze(engine::Scene& s, const SceneAssets& a, const std::string& name, Pool* ballsPool,
                const MazePoolSizes& n) {
    SceneObject* root = s.CreateObject(name);
    // The maze's pieces form one kinematic compound; balls ride in its frame.
    root->AddComponent<engine::RigidBody>()->isKinematic = true;
    Maze* m = root->AddComponent<Maze>();
    engine::Transform* t = root->transform();
    m->backsideMaterial = a.backside;
    m->mazeParts = kit::MakePool(s, "MazeParts", t, WallTemplate(a), n.walls);
    m->cylindersParts = kit::MakePool(s, "Cylinders", t, CapTemplate(a), n.caps);
    m->cornersParts = kit::MakePool(s, "CornerPieces", t, CornerTemplate(a), n.corners);
    m->trianglesPool = kit::MakePool(
        s, "Triangles", t, FillCellTemplate(a, "Triangle", a.triangle, false), n.triangles);
    m->hexasPool = kit::MakePool(s, "Hexagons", t, FillCellTemplate(a, "Hexagon", a.hexagon, true),
                                 n.hexagons);
    m->followPartsPool =
        kit::MakePool(s, "Guides", t, GuideTemplate(a, "Guide", a.box, false, true, 5), n.guides);
    m->followTrianglePartsPool = kit::MakePool(
        s, "GuideTriangles", t, GuideTemplate(a, "GuideTriangle", a.triangle, false, false, 1),
        n.guideTriangles);
    m->followHexaPartsPool =
        kit::MakePool(s, "GuideHexagons", t,
                      GuideTemplate(a, "GuideHexagon", a.hexagon, true, false, 1), n.guideHexagons);
    m->ballsPool = ballsPool;
    m->balls = kit::Object(s, "Balls", t);
    m->frontKeeper = KeeperPlate(s, t, "FrontKeeper", -3);
    m->backKeeper = KeeperPlate(s, t, "BackKeeper", 3);
    auto middle = [&](Template piece) {
        SceneObject* o = piece.build(s);
        o->transform()->SetParent(t, false);
        o->SetActive(false);
        return o->GetComponent<FollowPart>();
    };
    // The ring's middle piece is a disc turned to face the camera as a whole,
    // collider included: the column 2 high scaled (10, 2.5, w + 10) is 5 deep,
    // flush with the walls.
    m->circleMiddleFollowPart =
        middle(GuideTemplate(a, "MiddleGuideCircle", a.cylinder, true, false, 2.5f));
    m->squareMiddleFollowPart =
        middle(GuideTemplate(a, "MiddleGuideSquare", a.box, false, true, 5));
    for (int what = 0; what < 4; ++what) m->backsides.push_back(Backside(s, a, t, what));
    return m;
}

namespace {

SceneObject* BuildKeeper(engine::Scene& s, const SceneAssets& a) {
    SceneObject* keeper = s.CreateObject("Keeper");
    auto* k = keeper->AddComponent<::Keeper>();
    // The column behind the mazes that carries them.
    SceneObject* column = kit::Object(s, "Column", keeper->transform(), {0, -18, 4.2f});
    column->transform()->SetLocalScale({1.2f, 36, 1.2f});
    kit::AddRenderer(column, a.box, a.keeperColumn);
    SceneObject* bottom = kit::Object(s, "BottomCube", keeper->transform(), {0, -38, 0});
    bottom->transform()->SetLocalScale({44, 1, 8});
    kit::AddRenderer(bottom, a.box, a.platform);
    bottom->AddComponent<engine::BoxCollider>();
    k->bottomCube = bottom;
    return keeper;
}

SceneObject* BuildTube(engine::Scene& s, const SceneAssets& a) {
    SceneObject* tube = s.CreateObject("TubeEnding");
    kit::AddRenderer(tube, a.tube, a.ending);
    auto* mc = tube->AddComponent<engine::MeshCollider>();
    mc->mesh = a.tube;
    SceneObject* floor = kit::Object(s, "Floor", tube->transform(), {0, -6.5f, 0});
    floor->transform()->SetLocalScale({29, 1, 29});
    kit::AddRenderer(floor, a.disc, a.endingInner);
    floor->AddComponent<engine::BoxCollider>();
    return tube;
}

SceneObject* BuildBowl(engine::Scene& s, const SceneAssets& a) {
    SceneObject* bowl = s.CreateObject("BowlEnding");
    SceneObject* shell = kit::Object(s, "Shell", bowl->transform());
    kit::AddRenderer(shell, a.bowlOuter, a.ending);
    auto* mc = shell->AddComponent<engine::MeshCollider>();
    mc->mesh = a.bowlOuter;
    SceneObject* inner = kit::Object(s, "Inner", bowl->transform());
    // The second material, its own: the game colours it with the maze.
    kit::AddRenderer(inner, a.bowlInner, std::make_shared<engine::Material>(*a.endingInner));
    return bowl;
}

SceneObject* BuildScales(engine::Scene& s, const SceneAssets& a) {
    SceneObject* scales = s.CreateObject("ScalesEnding");
    SceneObject* beam = kit::Object(s, "Beam", scales->transform());
    SceneObject* bar = kit::Object(s, "Bar", beam->transform());
    bar->transform()->SetLocalScale({2.2f, 0.08f, 0.2f});
    kit::AddRenderer(bar, a.box, a.ending);
    // The beam's second material, shared by both pans: the game colours it.
    auto pans = std::make_shared<engine::Material>(*a.endingInner);
    for (float x : {-1.0f, 1.0f}) {
        SceneObject* pan = kit::Object(s, "Pan", beam->transform(), {x, -0.35f, 0});
        pan->transform()->SetLocalScale({0.8f, 0.4f, 0.8f});
        kit::AddRenderer(pan, a.bowlInner, pans);
        auto* mc = pan->AddComponent<engine::MeshCollider>();
        mc->mesh = a.bowlInner;
    }
    SceneObject* post = kit::Object(s, "Post", scales->transform(), {0, -0.6f, 0});
    post->transform()->SetLocalScale({0.08f, 0.6f, 0.08f});
    kit::AddRenderer(post, a.cylinder, a.ending);
    // The beam rocks gently; the game holds it still (speed 0).
    auto* anim = scales->AddComponent<engine::Animator>();
    anim->clip = [](SceneObject& o, float time) {
        if (o.transform()->childCount() > 0)
            o.transform()->GetChild(0)->SetLocalEulerAngles({0, 0, 6 * std::sin(time * 1.5f)});
    };
    return scales;
}

}  // namespace

MazeWorld BuildMazeWorld(engine::Scene& s, const SceneAssets& a, const MazePoolSizes& sizes) {
    MazeWorld w;
    if (auto* physics = engine::PhysicsWorld::Of(s))
        physics->SetGravity({0, -ball_physics::kGravity, 0});
    s.fixedDeltaTime = ball_physics::kFixedStep;
    w.ballsPool = kit::MakePool(s, "BallsPool", nullptr, BallTemplate(a), sizes.balls);
    for (int k = 0; k < 3; ++k)
        w.mazes.push_back(BuildMaze(s, a, "Maze" + std::to_string(k), w.ballsPool, sizes));
    w.keeper = BuildKeeper(s, a);
    w.tubeEnding = BuildTube(s, a);
    w.bowlEnding = BuildBowl(s, a);
    w.scalesEnding = BuildScales(s, a);
    return w;
}
