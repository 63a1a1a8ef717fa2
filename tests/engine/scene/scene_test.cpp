#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

// Records its callbacks into a shared log.
struct Probe : Component {
    explicit Probe(std::vector<std::string>* log, std::string id) : log(log), id(std::move(id)) {}
    std::vector<std::string>* log;
    std::string id;
    void Awake() override { log->push_back(id + ".Awake"); }
    void OnEnable() override { log->push_back(id + ".OnEnable"); }
    void Start() override { log->push_back(id + ".Start"); }
    void FixedUpdate() override { log->push_back(id + ".Fixed"); }
    void Update() override { log->push_back(id + ".Update"); }
    void LateUpdate() override { log->push_back(id + ".Late"); }
    void OnDisable() override { log->push_back(id + ".OnDisable"); }
    void OnDestroy() override { log->push_back(id + ".OnDestroy"); }
};

void ExpectVec(const Vec3& a, const Vec3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

}  // namespace

TEST(Transform, EulerTurnsAboutZThenXThenY) {
    // (x, 0, z): turn about z first, then tilt about x.
    const Quat q = QuatFromEuler({90, 0, 90});
    ExpectVec(q * Vec3(1, 0, 0), Vec3(0, 0, 1));  // x -> y by z, then y -> z by x
    ExpectVec(QuatFromEuler({0, 0, 90}) * Vec3(1, 0, 0), Vec3(0, 1, 0));
    ExpectVec(QuatFromEuler({90, 0, 0}) * Vec3(0, 0, 1), Vec3(0, -1, 0));
    ExpectVec(QuatFromEuler({0, 90, 0}) * Vec3(0, 0, 1), Vec3(1, 0, 0));
}

TEST(Transform, EulerRoundTrips) {
    for (Vec3 e : {Vec3(10, 2, 0), Vec3(50, 330, 0), Vec3(0, 0, 342), Vec3(30, 40, 50),
                   Vec3(350, 120, 270)}) {
        const Quat q = QuatFromEuler(e);
        const Quat back = QuatFromEuler(EulerFromQuat(q));
        EXPECT_NEAR(std::abs(glm::dot(q, back)), 1.0f, 1e-5f) << e.x << "," << e.y << "," << e.z;
    }
    ExpectVec(EulerFromQuat(QuatFromEuler({0, 0, -30})), Vec3(0, 0, 330));
}

TEST(Transform, WorldFollowsParentAndSetParentKeepsWorld) {
    Scene scene;
    SceneObject* a = scene.CreateObject("a");
    SceneObject* b = scene.CreateObject("b", a->transform());
    a->transform()->SetLocalPosition({10, 0, 0});
    a->transform()->SetLocalEulerAngles({0, 0, 90});
    a->transform()->SetLocalScale({2, 2, 2});
    b->transform()->SetLocalPosition({1, 0, 0});
    ExpectVec(b->transform()->position(), Vec3(10, 2, 0));

    SceneObject* c = scene.CreateObject("c");
    c->transform()->SetLocalPosition({0, 5, 0});
    b->transform()->SetParent(c->transform());
    ExpectVec(b->transform()->position(), Vec3(10, 2, 0));
    ExpectVec(b->transform()->localPosition(), Vec3(10, -3, 0));
    ExpectVec(b->transform()->lossyScale(), Vec3(2, 2, 2));
    EXPECT_EQ(a->transform()->childCount(), 0);
    EXPECT_EQ(c->transform()->Find("b"), b->transform());

    b->transform()->SetParent(a->transform(), false);
    ExpectVec(b->transform()->localPosition(), Vec3(10, -3, 0));
    b->transform()->SetPosition({0, 0, 0});
    ExpectVec(b->transform()->position(), Vec3(0, 0, 0));
}

TEST(Scene, AwakesEverythingBeforeAnyStartThenRunsFrameOrder) {
    std::vector<std::string> log;
    Scene::RegisterBuilder("order", [&](Scene& s) {
        s.CreateObject("a")->AddComponent<Probe>(&log, "a");
        s.CreateObject("b")->AddComponent<Probe>(&log, "b");
    });
    Scene scene;
    scene.Load("order");
    EXPECT_EQ(log, (std::vector<std::string>{"a.Awake", "b.Awake", "a.OnEnable", "b.OnEnable"}));
    log.clear();
    scene.Frame(0.02f);
    EXPECT_EQ(log, (std::vector<std::string>{"a.Start", "b.Start", "a.Fixed", "b.Fixed", "a.Update",
                                             "b.Update", "a.Late", "b.Late"}));
}

TEST(Scene, FixedStepsFollowAccumulatedTime) {
    std::vector<std::string> log;
    Scene scene;
    scene.CreateObject("a")->AddComponent<Probe>(&log, "a");
    auto fixedCount = [&] {
        int n = 0;
        for (auto& e : log) n += e == "a.Fixed";
        log.clear();
        return n;
    };
    scene.Frame(0.01f);
    EXPECT_EQ(fixedCount(), 0);
    scene.Frame(0.01f);
    EXPECT_EQ(fixedCount(), 1);
    scene.Frame(0.05f);
    EXPECT_EQ(fixedCount(), 2);
    scene.Frame(0.01f);  // 0.01 left over + 0.01
    EXPECT_EQ(fixedCount(), 1);
}

TEST(Scene, InactiveObjectsWaitForAwakeAndHierarchyFlagsFollowParents) {
    std::vector<std::string> log;
    Scene scene;
    SceneObject* parent = scene.CreateObject("p");
    SceneObject* child = scene.CreateObject("c", parent->transform());
    parent->SetActive(false);
    child->AddComponent<Probe>(&log, "c");
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(child->activeSelf());
    EXPECT_FALSE(child->activeInHierarchy());

    parent->SetActive(true);
    EXPECT_EQ(log, (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
    log.clear();
    child->SetActive(false);
    parent->SetActive(false);
    EXPECT_EQ(log, (std::vector<std::string>{"c.OnDisable"}));
    log.clear();
    parent->SetActive(true);
    EXPECT_TRUE(log.empty()) << "child is still off on its own";
    EXPECT_FALSE(child->activeInHierarchy());
}

TEST(Scene, ReparentingUnderInactiveParentDisables) {
    std::vector<std::string> log;
    Scene scene;
    SceneObject* off = scene.CreateObject("off");
    off->SetActive(false);
    SceneObject* o = scene.CreateObject("o");
    o->AddComponent<Probe>(&log, "o");
    log.clear();
    o->transform()->SetParent(off->transform());
    EXPECT_EQ(log, (std::vector<std::string>{"o.OnDisable"}));
    EXPECT_FALSE(o->activeInHierarchy());
}

TEST(Scene, TagsTemplatesDestroyAndReload) {
    std::vector<std::string> log;
    int builds = 0;
    Scene::RegisterBuilder("tags", [&](Scene& s) {
        ++builds;
        SceneObject* g = s.CreateObject("GameSystem");
        g->tag = "GameSystem";
    });
    Scene scene;
    scene.Load("tags");
    ASSERT_NE(scene.FindWithTag("GameSystem"), nullptr);
    EXPECT_EQ(scene.FindWithTag("MainCamera"), nullptr);

    Template t{"piece", [&](Scene& s) {
                   SceneObject* o = s.CreateObject("piece");
                   o->AddComponent<Probe>(&log, "piece");
                   o->transform()->SetLocalPosition({1, 2, 3});
                   return o;
               }};
    SceneObject* holder = scene.CreateObject("holder");
    holder->transform()->SetLocalPosition({10, 0, 0});
    SceneObject* copy = scene.Instantiate(t, holder->transform());
    ExpectVec(copy->transform()->position(), Vec3(11, 2, 3));
    EXPECT_EQ(log, (std::vector<std::string>{"piece.Awake", "piece.OnEnable"}));
    log.clear();

    scene.Destroy(holder);
    EXPECT_EQ(log, (std::vector<std::string>{"piece.OnDisable", "piece.OnDestroy"}));
    scene.Frame(0.016f);
    EXPECT_EQ(scene.Find("piece"), nullptr);

    scene.LoadScene("tags");
    scene.Frame(0.016f);
    EXPECT_EQ(builds, 2);
    EXPECT_EQ(scene.objectCount(), 1u);
}
