/*
 * Runs coroutine sequences on a component and checks when they resume and what ends them.
 * StartSequence runs the body up to its first wait at once; after that, Scene::Frame resumes it
 * once the wait is over. Each body pushes numbers into a vector, which shows how far it has got. A
 * sequence lasts no longer than its owner stays active and alive.
 */
#include "engine/sequence/Sequence.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/scene/Scene.h"

using namespace engine;

namespace {

struct Owner : Component {};

Sequence Steps(std::vector<int>* out) {
    out->push_back(1);
    co_await NextFrame();
    out->push_back(2);
    co_await Seconds(0.1f);
    out->push_back(3);
}

Sequence Inner(std::vector<int>* out) {
    out->push_back(10);
    co_await NextFrame();
    out->push_back(11);
}

Sequence Outer(std::vector<int>* out) {
    out->push_back(1);
    // The inner body starts within this call and, when it ends, the outer one goes on in the same
    // frame, so awaiting costs no extra frame: 1, 10, then 11, 2.
    co_await Inner(out);
    out->push_back(2);
}

// Forever never returns, so this destructor can run only when the suspended coroutine itself is
// destroyed.
struct Tracked {
    bool* flag;
    ~Tracked() { *flag = true; }
};

Sequence Forever(bool* destroyed) {
    Tracked t{destroyed};
    for (;;) co_await NextFrame();
}

}  // namespace

TEST(Sequence, RunsToFirstWaitThenResumesByFrameAndTime) {
    Scene scene;
    auto* owner = scene.CreateObject("o")->AddComponent<Owner>();
    std::vector<int> out;
    owner->StartSequence(Steps(&out));
    EXPECT_EQ(out, (std::vector<int>{1}));
    // This frame ends the first wait and starts the 0.1 s one. Its own 0.05 does not count towards
    // that, so two more frames are needed.
    scene.Frame(0.05f);
    EXPECT_EQ(out, (std::vector<int>{1, 2}));
    scene.Frame(0.05f);  // 0.05 of 0.1 waited
    EXPECT_EQ(out.size(), 2u);
    scene.Frame(0.05f);
    EXPECT_EQ(out, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(scene.sequences().RunningCount(), 0);
}

TEST(Sequence, AwaitedSequenceRunsInsideItsParent) {
    Scene scene;
    auto* owner = scene.CreateObject("o")->AddComponent<Owner>();
    std::vector<int> out;
    owner->StartSequence(Outer(&out));
    EXPECT_EQ(out, (std::vector<int>{1, 10}));
    scene.Frame(0.016f);
    EXPECT_EQ(out, (std::vector<int>{1, 10, 11, 2}));
}

TEST(Sequence, StopDeactivateAndDestroyEndTheSequence) {
    for (int how = 0; how < 3; ++how) {
        Scene scene;
        SceneObject* o = scene.CreateObject("o");
        auto* owner = o->AddComponent<Owner>();
        bool destroyed = false;
        owner->StartSequence(Forever(&destroyed));
        scene.Frame(0.016f);
        ASSERT_FALSE(destroyed);
        if (how == 0) owner->StopAllSequences();
        if (how == 1) o->SetActive(false);
        if (how == 2) scene.Destroy(o);
        EXPECT_TRUE(destroyed) << "case " << how;
        EXPECT_EQ(scene.sequences().RunningCount(), 0) << "case " << how;
        // One more frame checks that the scheduler does not try to resume a sequence it has
        // already destroyed.
        scene.Frame(0.016f);
    }
}

TEST(Sequence, StopFromInsideTheSequenceIsSafe) {
    Scene scene;
    auto* owner = scene.CreateObject("o")->AddComponent<Owner>();
    int after = 0;
    // The pointers are passed as parameters because a coroutine copies those into its own frame,
    // whereas captures stay in the lambda object.
    auto self = [](Owner* o, int* after) -> Sequence {
        co_await NextFrame();
        o->StopAllSequences();
        ++*after;  // still runs: the frame dies at its next wait
        co_await NextFrame();
        ++*after;
    };
    owner->StartSequence(self(owner, &after));
    scene.Frame(0.016f);
    scene.Frame(0.016f);
    EXPECT_EQ(after, 1);
    EXPECT_EQ(scene.sequences().RunningCount(), 0);
}

TEST(Sequence, InactiveOwnerCannotStartOne) {
    Scene scene;
    SceneObject* o = scene.CreateObject("o");
    auto* owner = o->AddComponent<Owner>();
    o->SetActive(false);
    std::vector<int> out;
    // The body must not run even as far as its first wait, so not even the 1 is pushed.
    owner->StartSequence(Steps(&out));
    EXPECT_TRUE(out.empty());
}
