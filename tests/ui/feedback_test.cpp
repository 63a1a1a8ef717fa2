/*
 * Checks the score pop-ups and the finishing celebration by stepping a scene with chosen frame
 * times. A manager draws pieces from a pool, the frames move them, and the tests read the pool's
 * used list to see what is on screen and what has gone back. The holder object stays off while its
 * manager and pool are wired and is switched on last.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/platform/PublisherService.h"
#include "engine/platform/SeededRandom.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Graphic.h"
#include "ui/FinishAnimationMgr.h"
#include "ui/FinishAnimationPart.h"
#include "ui/ScoreIncrementDisplayMgr.h"
#include "ui/ScoreIncrementOutput.h"

using namespace engine;

namespace {

// Builds a recipe for one pooled piece. The fold adds the Extra components before T, so they are
// already on the object when T arrives.
template <class T, class... Extra>
Template Piece(const char* name) {
    return {name, [name](Scene& s) {
                SceneObject* o = s.CreateObject(name);
                (o->AddComponent<Extra>(), ...);
                o->AddComponent<T>();
                return o;
            }};
}

Pool* MakePool(Scene& s, SceneObject* holder, Template t, int size) {
    SceneObject* o = s.CreateObject("Pool", holder->transform());
    auto* p = o->AddComponent<Pool>();
    p->poolPart = std::move(t);
    p->size = size;
    return p;
}

struct Popups {
    Scene scene;
    ScoreIncrementDisplayMgr* mgr;
    Popups() {
        SceneObject* o = scene.CreateObject("Popups");
        o->SetActive(false);
        mgr = o->AddComponent<ScoreIncrementDisplayMgr>();
        mgr->scoreIncrementPool =
            MakePool(scene, o, Piece<ScoreIncrementOutput, Text>("Popup"), 90);
        o->SetActive(true);
    }
    // Keeps the order of the used list, in which the tests expect the newest pop-up last.
    std::vector<Text*> Shown() {
        std::vector<Text*> out;
        for (IPoolable* p : mgr->scoreIncrementPool->used)
            out.push_back(p->gameObject()->GetComponent<Text>());
        return out;
    }
};

}  // namespace

TEST(ScorePopups, RequestsWithinATickCollapseIntoTheLastAndZeroShowsNothing) {
    Popups p;
    p.mgr->AddIncrement(5);
    p.mgr->AddIncrement(7);
    p.scene.Frame(0.01f);
    ASSERT_EQ(p.Shown().size(), 1u);
    EXPECT_EQ(p.Shown()[0]->text, "+7");
    EXPECT_FLOAT_EQ(p.Shown()[0]->fontSize, 120);
    // The request waits and is not lost: 0.01 s later nothing new shows, but another 0.02 s passes
    // the end of the tick and the second pop-up appears.
    p.mgr->AddIncrement(3);
    p.scene.Frame(0.01f);  // still inside the 0.025 s tick
    EXPECT_EQ(p.Shown().size(), 1u);
    p.scene.Frame(0.02f);
    EXPECT_EQ(p.Shown().size(), 2u);
    p.mgr->AddIncrement(0);
    p.mgr->AddNotification("Great!");
    p.scene.Frame(0.03f);
    ASSERT_EQ(p.Shown().size(), 3u) << "the zero is dropped, the notification shows";
    EXPECT_EQ(p.Shown()[2]->text, "Great!");
    EXPECT_FLOAT_EQ(p.Shown()[2]->fontSize, 170);
}

// Balls scoring every frame give a pop-up on every tick, not one now and then.
TEST(ScorePopups, ANumberScoredEveryTickStartsEveryTick) {
    Popups p;
    for (int value = 1; value <= 8; ++value) {
        p.mgr->AddIncrement(value);
        // 0.03 s is longer than the 0.025 s tick, so each frame can start a pop-up. Eight frames
        // take 0.24 s, well under a pop-up's one second, so none has left the list yet.
        p.scene.Frame(0.03f);
    }
    ASSERT_EQ(p.Shown().size(), 8u);
    EXPECT_EQ(p.Shown()[7]->text, "+8");
}

TEST(ScorePopups, APopupRisesFadesAndGoesBackAfterASecond) {
    Popups p;
    p.mgr->AddIncrement(12);
    p.scene.Frame(0.01f);
    Text* t = p.Shown()[0];
    const float y0 = t->transform()->localPosition().y;
    EXPECT_NEAR(y0, -1150, 1e-3);
    for (int i = 0; i < 25; ++i) p.scene.Frame(0.02f);  // 0.5 s
    EXPECT_FLOAT_EQ(t->color.a, 1);
    EXPECT_NEAR(t->transform()->localPosition().y, -1150 + 400 * 0.5f, 1);
    // 30 more frames bring the total to about 1.1 s, past the pop-up's life. Its object is
    // switched off, not destroyed, so t can still be read.
    for (int i = 0; i < 30; ++i) p.scene.Frame(0.02f);
    EXPECT_TRUE(p.Shown().empty());
    EXPECT_FALSE(t->gameObject()->activeSelf());
}

TEST(ScorePopups, SidewaysJitterCoversMinusTwentyToNineteen) {
    SeededRandom::Seed(1);
    std::set<int> seen;
    Popups p;
    for (int i = 0; i < 4000; ++i) {
        // No frame runs here, so pieces do not return by themselves. Once the pool is used up, the
        // null result leads to Init, and that turn gives no sample.
        auto* piece = static_cast<ScoreIncrementOutput*>(p.mgr->scoreIncrementPool->GetPart());
        if (!piece) {
            p.mgr->scoreIncrementPool->Init();
            continue;
        }
        piece->Init(1);
        seen.insert(static_cast<int>(piece->offsetX()));
    }
    EXPECT_EQ(*seen.begin(), -20);
    EXPECT_EQ(*seen.rbegin(), 19);
    EXPECT_EQ(seen.size(), 40u);
}

TEST(FinishCelebration, TwoHundredPiecesFlyFromTheCornersAndComeBack) {
    PublisherService::ResetForTests();
    Scene scene;
    SceneObject* o = scene.CreateObject("Finish");
    o->SetActive(false);
    auto* mgr = o->AddComponent<FinishAnimationMgr>();
    mgr->finishAnimationParts = MakePool(scene, o, Piece<FinishAnimationPart, Image>("Paper"), 200);
    mgr->confetti = scene.CreateObject("Confetti");
    o->SetActive(true);
    mgr->Init();
    auto& used = mgr->finishAnimationParts->used;
    ASSERT_EQ(used.size(), 200u);
    EXPECT_FLOAT_EQ(used[0]->transform()->localPosition().x, -800);
    EXPECT_FLOAT_EQ(used[199]->transform()->localPosition().x, 800);
    auto* first = static_cast<FinishAnimationPart*>(used[0]);
    EXPECT_GE(first->power(), 1500);
    EXPECT_LT(first->power(), 4000);
    for (int i = 0; i < 50; ++i) scene.Frame(0.02f);
    const Vec3 p = first->transform()->localPosition();
    // 50 frames of 0.02 s make one second, so the sideways travel is cos(angle) * power from the
    // left corner at -800. The margin is 3% of power, for example 60 at a power of 2000.
    EXPECT_NEAR(p.x, -800 + std::cos(first->angle()) * first->power(), first->power() * 0.03f);
    for (int i = 0; i < 60; ++i) scene.Frame(0.02f);
    EXPECT_TRUE(used.empty()) << "all back in the pool after two seconds";

    PublisherService::ResetForTests("FinishFX");
    mgr->Init();
    EXPECT_TRUE(used.empty()) << "the confetti effect replaces the paper";
    EXPECT_TRUE(mgr->confetti->activeSelf());
}
