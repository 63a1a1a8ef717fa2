/*
 * Drives small hand-built scenes through the public Scene and Transform calls and checks
 * positions, callback order and object lifetime. Lifecycle tests attach Probe components that
 * append "id.Callback" to a vector held by the test, which compares it and clears it between
 * phases. Scene::Frame takes its time step as an argument, so no test depends on the real clock.
 * Load wakes a whole built scene together, while AddComponent on an active object in a running
 * scene wakes that component at once. The log vectors are declared before the Scene, so they
 * outlive the probes writing to them.
 */
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Records its callbacks into a shared log.
struct Probe : Component {
    // The probe borrows the log and writes to it from every callback, so the vector has to live as
    // long as the component does.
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

// Compares with a tolerance because rotations go through sines and cosines, so an expected 0 can
// come back as a tiny fraction.
void ExpectVec(const Vec3& a, const Vec3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

}  // namespace

TEST(Transform, EulerTurnsAboutZThenXThenY) {
    // (x, 0, z): turn about z first, then tilt about x.
    const Quat q = QuatFromEuler({90, 0, 90});
    // The result pins the order: turning about x first would leave (1, 0, 0) alone, and the z turn
    // would then give (0, 1, 0) instead of (0, 0, 1).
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
        // Compares rotations, not angles, since different angle triples can mean the same turn.
        // The absolute value is needed because q and -q are the same rotation, with a dot product
        // of -1.
        EXPECT_NEAR(std::abs(glm::dot(q, back)), 1.0f, 1e-5f) << e.x << "," << e.y << "," << e.z;
    }
    // A negative angle comes back wrapped by a full turn: -30 + 360 = 330.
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
    // The parent's scale, rotation and offset apply in that order: (1, 0, 0) doubles to (2, 0, 0),
    // turns to (0, 2, 0) and moves to (10, 2, 0).
    ExpectVec(b->transform()->position(), Vec3(10, 2, 0));

    SceneObject* c = scene.CreateObject("c");
    c->transform()->SetLocalPosition({0, 5, 0});
    // Without a second argument SetParent keeps the world pose and recomputes the local one: (10,
    // 2, 0) less c's (0, 5, 0) is (10, -3, 0). The scale of 2 that came from a has to move into b
    // itself, as c has none to give.
    b->transform()->SetParent(c->transform());
    ExpectVec(b->transform()->position(), Vec3(10, 2, 0));
    ExpectVec(b->transform()->localPosition(), Vec3(10, -3, 0));
    ExpectVec(b->transform()->lossyScale(), Vec3(2, 2, 2));
    EXPECT_EQ(a->transform()->childCount(), 0);
    EXPECT_EQ(c->transform()->Find("b"), b->transform());

    // Passing false keeps the local numbers instead, so the object jumps in the world to wherever
    // the new parent puts them.
    b->transform()->SetParent(a->transform(), false);
    ExpectVec(b->transform()->localPosition(), Vec3(10, -3, 0));
    // SetPosition takes world coordinates, so it has to undo a's offset, turn and scale: the world
    // origin is (0, 5, 0) in a's space.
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
    // Callbacks wait until the builder has returned, then run in passes: every Awake before the
    // first OnEnable. An Awake can therefore look up objects built after its own.
    scene.Load("order");
    EXPECT_EQ(log, (std::vector<std::string>{"a.Awake", "b.Awake", "a.OnEnable", "b.OnEnable"}));
    log.clear();
    // 0.02 is exactly one fixed step, so each phase shows up once. Start comes ahead of the first
    // FixedUpdate, and each phase finishes for both objects before the next begins.
    scene.Frame(0.02f);
    EXPECT_EQ(log, (std::vector<std::string>{"a.Start", "b.Start", "a.Fixed", "b.Fixed", "a.Update",
                                             "b.Update", "a.Late", "b.Late"}));
}

// Fixed steps the probe "a" logged since the last call; clears the log.
int TakeFixedCount(std::vector<std::string>& log) {
    // Other entries, such as "a.Start" and "a.Update", are not counted but go with the clear, so
    // each call covers just the frames run since the one before.
    int n = 0;
    for (auto& e : log) n += e == "a.Fixed";
    log.clear();
    return n;
}

TEST(Scene, FixedStepsFollowAccumulatedTime) {
    std::vector<std::string> log;
    Scene scene;
    scene.CreateObject("a")->AddComponent<Probe>(&log, "a");
    auto fixedCount = [&] { return TakeFixedCount(log); };
    // Half of a 0.02 step has built up, so none runs; the next 0.01 completes it.
    scene.Frame(0.01f);
    EXPECT_EQ(fixedCount(), 0);
    scene.Frame(0.01f);
    EXPECT_EQ(fixedCount(), 1);
    // 0.05 pays for two steps and leaves 0.01, which must stay in the accumulator for the next
    // frame.
    scene.Frame(0.05f);
    EXPECT_EQ(fixedCount(), 2);
    scene.Frame(0.01f);  // 0.01 left over + 0.01
    EXPECT_EQ(fixedCount(), 1);
}

// A slow frame runs at most maxCatchUpTime of steps and the time it could
// not catch up is dropped: the frames after it run their normal count.
TEST(Scene, ASlowFrameCatchesUpAtMostAFewStepsAndLetsTheRestGo) {
    std::vector<std::string> log;
    Scene scene;
    scene.CreateObject("a")->AddComponent<Probe>(&log, "a");
    auto fixedCount = [&] { return TakeFixedCount(log); };
    scene.Frame(0.02f);
    EXPECT_EQ(fixedCount(), 1);
    const double fixedBefore = scene.clock().fixedTime();
    scene.Frame(0.3f);           // fifteen steps' worth
    EXPECT_EQ(fixedCount(), 3);  // 0.05 s of 0.02 s steps, rounded
    // The fixed clock advances by the steps that ran, 3 x 0.02 = 0.06, and not by the 0.3 the
    // frame was given.
    EXPECT_NEAR(scene.clock().fixedTime() - fixedBefore, 0.06, 1e-6);
    // If the twelve steps not run were kept as debt, these frames would again hit the cap of 3
    // instead of running 1.
    for (int i = 0; i < 3; ++i) {
        scene.Frame(0.02f);
        EXPECT_EQ(fixedCount(), 1) << "no debt carried into frame " << i;
    }
}

// The cap is a time, so the game's shorter step keeps frames down to 20 per
// second in real time.
TEST(Scene, TheCatchUpCapFollowsTheStep) {
    Scene scene;
    // The cap of 0.05 s divided by the step is rounded: 2.5 gives 3 and 5 stays 5. A step of 0.1
    // gives 0.5, which still has to come out as 1, or fixed updates would stop altogether.
    for (auto [step, steps] : {std::pair{0.02f, 3}, {0.01f, 5}, {0.1f, 1}}) {
        scene.fixedDeltaTime = step;
        EXPECT_EQ(scene.MaxFixedStepsPerFrame(), steps) << step;
    }
}

namespace {
// Round and Square share a base so that a walk over Shape has to find both, while one over Round
// has to pass Square by.
struct Shape : Component {};
struct Round : Shape {};
struct Square : Shape {};
struct Other : Component {};
}  // namespace

// ForEach walks the live components of a type and its subtypes in creation
// order, and follows them being enabled, disabled, deactivated, destroyed,
// added, and enabled during a walk (seen from the next walk on).
TEST(Scene, ForEachWalksOnlyLiveComponentsOfTheTypeInCreationOrder) {
    Scene scene;
    SceneObject* a = scene.CreateObject("a");
    SceneObject* b = scene.CreateObject("b");
    SceneObject* c = scene.CreateObject("c", b->transform());
    auto* ra = a->AddComponent<Round>();
    auto* sb = b->AddComponent<Square>();
    auto* rc = c->AddComponent<Round>();
    b->AddComponent<Other>();  // not a Shape
    auto walk = [&] {
        std::vector<Shape*> out;
        scene.ForEach<Shape>([&](Shape& s) { out.push_back(&s); });
        return out;
    };
    // Collects into Shape pointers too, so both walks compare against the same kind of list.
    auto rounds = [&] {
        std::vector<Shape*> out;
        scene.ForEach<Round>([&](Round& s) { out.push_back(&s); });
        return out;
    };
    EXPECT_EQ(walk(), (std::vector<Shape*>{ra, sb, rc}));
    EXPECT_EQ(rounds(), (std::vector<Shape*>{ra, rc}));

    ra->SetEnabled(false);
    EXPECT_EQ(walk(), (std::vector<Shape*>{sb, rc}));
    b->SetActive(false);  // takes c with it
    EXPECT_EQ(walk(), std::vector<Shape*>{});
    EXPECT_EQ(rounds(), std::vector<Shape*>{});
    b->SetActive(true);
    ra->SetEnabled(true);  // back in its creation place, not at the end
    EXPECT_EQ(walk(), (std::vector<Shape*>{ra, sb, rc}));

    // Enabled during a walk: seen by the next one only.
    ra->SetEnabled(false);
    int seen = 0;
    // With ra off, the walk covers sb and rc, hence the count of 2. ra belongs ahead of both, so
    // putting it into the list in mid-walk could shift the entries and visit one twice.
    scene.ForEach<Shape>([&](Shape&) {
        ++seen;
        ra->SetEnabled(true);
    });
    EXPECT_EQ(seen, 2);
    EXPECT_EQ(walk(), (std::vector<Shape*>{ra, sb, rc}));

    // Destroy takes b and its child c out of walks at once, though their memory lasts until the
    // next frame. After that frame sb and rc dangle and must not be used.
    scene.Destroy(b);
    EXPECT_EQ(walk(), (std::vector<Shape*>{ra}));
    scene.Frame(0.01f);  // frees b and c
    auto* late = scene.CreateObject("d")->AddComponent<Square>();
    EXPECT_EQ(walk(), (std::vector<Shape*>{ra, late}));
    scene.Clear();
    EXPECT_EQ(walk(), std::vector<Shape*>{});
}

// A move changes the version of the transform and of everything below it
// and nothing else; the world matrix follows.
TEST(Transform, VersionsChangeOnlyBelowAMove) {
    Scene scene;
    SceneObject* root = scene.CreateObject("root");
    SceneObject* mid = scene.CreateObject("mid", root->transform());
    SceneObject* leaf = scene.CreateObject("leaf", mid->transform());
    SceneObject* other = scene.CreateObject("other");
    // The indexes used below follow this order: 0 root, 1 mid, 2 leaf, 3 other.
    auto versions = [&] {
        return std::vector<std::uint64_t>{root->transform()->version(), mid->transform()->version(),
                                          leaf->transform()->version(),
                                          other->transform()->version()};
    };
    const auto before = versions();
    // VersionBelow covers the chain between leaf and the given ancestor: moving mid changes this
    // value, while turning root later leaves the one taken below mid alone.
    const std::uint64_t leafBelowRoot = leaf->transform()->VersionBelow(root->transform());
    mid->transform()->SetLocalPosition({1, 0, 0});
    auto after = versions();
    EXPECT_EQ(after[0], before[0]);
    EXPECT_NE(after[1], before[1]);
    EXPECT_NE(after[2], before[2]);
    EXPECT_EQ(after[3], before[3]);
    EXPECT_NE(leaf->transform()->VersionBelow(root->transform()), leafBelowRoot);

    const std::uint64_t leafBelowMid = leaf->transform()->VersionBelow(mid->transform());
    root->transform()->SetLocalEulerAngles({0, 0, 90});
    EXPECT_EQ(leaf->transform()->VersionBelow(mid->transform()), leafBelowMid)
        << "a move above mid leaves leaf where it is in mid";
    EXPECT_NE(leaf->transform()->version(), after[2]);
    // leaf sits on mid at (1, 0, 0), and root's quarter turn about z carries that to (0, 1, 0).
    ExpectVec(leaf->transform()->position(), {0, 1, 0});

    const std::uint64_t leafNow = leaf->transform()->version();
    // The world position stays put, but the version still has to change, because anything cached
    // from the old parent chain no longer holds.
    leaf->transform()->SetParent(other->transform(), true);
    EXPECT_NE(leaf->transform()->version(), leafNow) << "re-parenting counts as a move";
    ExpectVec(leaf->transform()->position(), {0, 1, 0});
    other->transform()->SetLocalPosition({0, 0, 5});
    ExpectVec(leaf->transform()->position(), {0, 1, 5});
}

TEST(Scene, InactiveObjectsWaitForAwakeAndHierarchyFlagsFollowParents) {
    std::vector<std::string> log;
    Scene scene;
    SceneObject* parent = scene.CreateObject("p");
    SceneObject* child = scene.CreateObject("c", parent->transform());
    parent->SetActive(false);
    // The object's own flag is on but its parent is off, so even Awake is held back until the
    // first activation.
    child->AddComponent<Probe>(&log, "c");
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(child->activeSelf());
    EXPECT_FALSE(child->activeInHierarchy());

    parent->SetActive(true);
    EXPECT_EQ(log, (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
    log.clear();
    child->SetActive(false);
    // The child is already off, so switching off the parent must not send a second OnDisable.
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
    // o is never switched off itself; moving under an inactive parent alone has to disable its
    // components.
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

    // A template is a function that builds a fresh object and returns its root, so each
    // Instantiate runs it anew.
    Template t{"piece", [&](Scene& s) {
                   SceneObject* o = s.CreateObject("piece");
                   o->AddComponent<Probe>(&log, "piece");
                   o->transform()->SetLocalPosition({1, 2, 3});
                   return o;
               }};
    SceneObject* holder = scene.CreateObject("holder");
    holder->transform()->SetLocalPosition({10, 0, 0});
    // The position set by the template counts as local to the new parent: (10, 0, 0) + (1, 2, 3) =
    // (11, 2, 3). Awake and OnEnable have run by the time the call returns.
    SceneObject* copy = scene.Instantiate(t, holder->transform());
    ExpectVec(copy->transform()->position(), Vec3(11, 2, 3));
    EXPECT_EQ(log, (std::vector<std::string>{"piece.Awake", "piece.OnEnable"}));
    log.clear();

    // Destroying the holder reaches its child, and both closing callbacks run inside the call, not
    // at the next frame.
    scene.Destroy(holder);
    EXPECT_EQ(log, (std::vector<std::string>{"piece.OnDisable", "piece.OnDestroy"}));
    scene.Frame(0.016f);
    EXPECT_EQ(scene.Find("piece"), nullptr);

    // By the end of the next frame the builder has run a second time and replaced the old
    // contents: a count of 1 means the holder and the first GameSystem are gone.
    scene.LoadScene("tags");
    scene.Frame(0.016f);
    EXPECT_EQ(builds, 2);
    EXPECT_EQ(scene.objectCount(), 1u);
}
