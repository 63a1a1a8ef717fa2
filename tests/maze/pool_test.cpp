/*
 * Checks a pool that builds its copies when its object becomes active, hands them out from the
 * front of a waiting queue and takes them back at the end. Pieces return in two ways: Init recalls
 * all those in use, and the per-frame check recalls those whose CanRemove is true. Either way a
 * returned piece is inactive and waits behind the ones already there.
 */
#include "common/Pool.h"

#include <gtest/gtest.h>

#include "engine/scene/Scene.h"

using namespace engine;

namespace {

struct Piece : IPoolable {
    bool removable = false;
    int awakes = 0;
    void Awake() override { ++awakes; }
    bool CanRemove() override { return removable; }
};

struct PoolFixture {
    Scene scene;
    Pool* pool;
    explicit PoolFixture(int size) {
        SceneObject* o = scene.CreateObject("pool");
        // The object is switched off before the pool is added, so size and template are set by the
        // time activation builds the copies.
        o->SetActive(false);
        pool = o->AddComponent<Pool>();
        pool->size = size;
        pool->poolPart = Template{"piece", [](Scene& s) {
                                      SceneObject* p = s.CreateObject("piece");
                                      p->AddComponent<Piece>();
                                      return p;
                                  }};
        o->SetActive(true);
    }
    // The cast holds because the template builds nothing but Piece objects; a null from an
    // exhausted pool stays null.
    Piece* Get() { return static_cast<Piece*>(pool->GetPart()); }
};

}  // namespace

TEST(Pool, MakesEveryCopyUpFrontInactiveAndAwake) {
    PoolFixture f(3);
    EXPECT_EQ(f.pool->available.size(), 3u);
    for (IPoolable* p : f.pool->available) {
        EXPECT_FALSE(p->gameObject()->activeSelf());
        // Copies have been woken once even though they wait inactive.
        EXPECT_EQ(static_cast<Piece*>(p)->awakes, 1);
        EXPECT_EQ(p->transform()->parent(), f.pool->transform());
    }
    PoolFixture empty(0);
    EXPECT_EQ(empty.pool->GetPart(), nullptr);
}

TEST(Pool, HandsOutOldestFirstAndNothingWhenExhausted) {
    PoolFixture f(3);
    Piece* a = f.Get();
    Piece* b = f.Get();
    Piece* c = f.Get();
    ASSERT_TRUE(a && b && c);
    EXPECT_TRUE(a->gameObject()->activeSelf());
    EXPECT_EQ(f.Get(), nullptr);
    EXPECT_EQ(f.pool->used.size(), 3u) << "an empty pool changes nothing";
    f.pool->Init();
    EXPECT_FALSE(a->gameObject()->activeSelf());
    EXPECT_EQ(f.Get(), a);
    EXPECT_EQ(f.Get(), b);
    // At this point c still waits while a and b are in use, so the recall makes the queue c, a, b.
    f.pool->Init();
    f.pool->Init();  // nothing in use: no change
    EXPECT_EQ(f.pool->available.size(), 3u);
    EXPECT_EQ(f.pool->available[0], c) << "returned pieces queue behind those waiting";
}

TEST(Pool, PerFrameCheckTakesBackRemovablePiecesInOrder) {
    PoolFixture f(3);
    Piece* a = f.Get();
    Piece* b = f.Get();
    Piece* c = f.Get();
    a->removable = c->removable = true;
    f.scene.Frame(0.016f);
    EXPECT_EQ(f.pool->used.size(), 1u);
    a->removable = c->removable = false;
    // a and c came back in the order they were handed out; b was not removable and stays active.
    EXPECT_EQ(f.Get(), a);
    EXPECT_EQ(f.Get(), c);
    EXPECT_TRUE(b->gameObject()->activeSelf());
}

TEST(Pool, ReparentedPieceComesBackUnderItsPool) {
    PoolFixture f(1);
    Piece* a = f.Get();
    SceneObject* elsewhere = f.scene.CreateObject("elsewhere");
    elsewhere->transform()->SetLocalPosition({5, 0, 0});
    a->transform()->SetParent(elsewhere->transform());
    a->transform()->SetLocalPosition({1, 0, 0});
    a->removable = true;
    f.scene.Frame(0.016f);
    EXPECT_EQ(a->transform()->parent(), f.pool->transform());
    // 5 from the other parent plus 1 local makes 6, which must survive the move back under the
    // pool.
    EXPECT_FLOAT_EQ(a->transform()->position().x, 6) << "world position kept";
    EXPECT_FALSE(a->gameObject()->activeSelf());
}
