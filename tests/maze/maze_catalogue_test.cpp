#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>

#include "maze/LevelShape.h"
#include "maze/MazeFixture.h"

namespace {

// Every piece the build placed, in pool order: where, how big, how turned.
std::vector<float> Snapshot(const Maze& m) {
    std::vector<float> out;
    for (const Pool* p :
         {m.mazeParts, m.cylindersParts, m.cornersParts, m.trianglesPool, m.hexasPool,
          m.followPartsPool, m.followTrianglePartsPool, m.followHexaPartsPool})
        for (const IPoolable* piece : p->used) {
            const auto* t = piece->transform();
            for (float v : {t->localPosition().x, t->localPosition().y, t->localScale().x,
                            t->localScale().y, t->localRotation().z, t->localRotation().w})
                out.push_back(v);
        }
    return out;
}

// FNV-1a over the bits of every value, so that any moved piece or changed
// draw shows.
struct Hash {
    uint64_t h = 1469598103934665603ull;
    void Add(const void* p, size_t n) {
        for (size_t i = 0; i < n; ++i)
            h = (h ^ static_cast<const unsigned char*>(p)[i]) * 1099511628211ull;
    }
    void Add(float v) { Add(&v, sizeof v); }
};

const char* kCohorts[] = {
    "", "Filled", "Corners", "Follow", "Backsides", "New Style", "Follow Filled Corners Backsides"};

}  // namespace

// Levels 1 to 200, every sub-level, the cohorts that change what is built:
// nothing runs out, and a second build of the same maze places the same
// pieces. The largest use of each pool is printed for sizing the scene.
TEST(MazeCatalogue, EveryLevelBuildsWithinItsPoolsAndRepeatsExactly) {
    std::map<std::string, size_t> most;
    for (const char* cohort : kCohorts) {
        MazeFixture f(cohort);
        for (int level = 1; level <= 200; ++level) {
            const int subLevels = LevelShape::Of(level).subLevelsCnt;
            for (int s = 0; s < subLevels; ++s) {
                f.maze->InitForLevel(level, s);
                ASSERT_EQ(f.maze->skippedPieces(), 0)
                    << "level " << level << ":" << s << " " << cohort;
                const auto first = Snapshot(*f.maze);
                for (const Pool* p :
                     {f.maze->mazeParts, f.maze->cylindersParts, f.maze->cornersParts,
                      f.maze->trianglesPool, f.maze->hexasPool, f.maze->followPartsPool,
                      f.maze->followTrianglePartsPool, f.maze->followHexaPartsPool}) {
                    size_t& m = most[p->gameObject()->name];
                    m = std::max(m, p->used.size());
                }
                if (level % 7 == 0) {
                    f.maze->InitForLevel(level, s);
                    ASSERT_EQ(Snapshot(*f.maze), first)
                        << "level " << level << ":" << s << " " << cohort;
                }
                EXPECT_GT(f.maze->ballsCnt(), 0);
            }
        }
    }
    for (auto& [name, n] : most) std::printf("most pieces of %s: %zu\n", name.c_str(), n);
}

TEST(MazeCatalogue, PerLevelValues) {
    MazeFixture f;
    struct Case {
        int level, sub;
        float mult, scale;
        engine::Vec3 centre;
        int balls;
    };
    const Case cases[] = {
        {1, 0, 1, 1, {0, 0, 0}, 100},       {3, 0, 1.5f, 1, {0, 0, 0}, 100},
        {10, 1, 2, 1, {0, 0, 0}, 120},      {11, 0, 1.5f, 1, {0, 0, 0}, 140},
        {12, 0, 1, 0.3f, {0, 3, 0}, 140},   {17, 2, 1, 0.3f, {0, -1, 0}, 160},
        {25, 0, 1.5f, 0.3f, {0, 0, 0}, 90}, {22, 1, 1, 0.3f, {0, 0, 0}, 90},
        {150, 0, 2, 1, {0, 0, 0}, 250},
    };
    for (const Case& c : cases) {
        f.maze->InitForLevel(c.level, c.sub);
        EXPECT_FLOAT_EQ(f.maze->GetPerfectMultiplier(), c.mult) << c.level;
        EXPECT_FLOAT_EQ(f.maze->ballsScale(), c.scale) << c.level;
        EXPECT_EQ(f.maze->ballsCentre(), c.centre) << c.level;
        EXPECT_EQ(f.maze->ballsCnt(), c.balls) << c.level;
    }
}

// The seeded draws fix every level a player has stored; a change to the
// catalogue or the generators must leave the built pieces bit for bit. If a
// change is deliberate (it moves every player's mazes), print the new hashes
// with MAZE_PRINT_HASHES=1 and paste them here.
TEST(MazeCatalogue, BuiltPiecesAreUnchangedForEveryLevelAndCohort) {
    const std::map<std::string, uint64_t> pinned = {
        {"", 0xb44aa76aeac71498ull},
        {"Filled", 0xaeb0bd2bcbdfdf76ull},
        {"Corners", 0x4ff4c82cbaba2245ull},
        {"Follow", 0xdea38c5b3c6056afull},
        {"Backsides", 0xb44aa76aeac71498ull},
        {"New Style", 0xb44aa76aeac71498ull},
        {"Follow Filled Corners Backsides", 0xc2ac6a2109c88957ull},
    };
    const bool print = std::getenv("MAZE_PRINT_HASHES") != nullptr;
    for (const char* cohort : kCohorts) {
        MazeFixture f(cohort);
        Hash h;
        for (int level = 1; level <= 200; ++level) {
            for (int s = 0; s < LevelShape::Of(level).subLevelsCnt; ++s) {
                f.maze->InitForLevel(level, s);
                for (float v : Snapshot(*f.maze)) h.Add(v);
                const engine::Vec3 c = f.maze->ballsCentre();
                for (float v : {f.maze->GetPerfectMultiplier(), f.maze->ballsScale(), c.x, c.y,
                                static_cast<float>(f.maze->ballsCnt())})
                    h.Add(v);
            }
        }
        if (print)
            std::printf("        {\"%s\", 0x%016llxull},\n", cohort, (unsigned long long)h.h);
        if (print) continue;
        auto it = pinned.find(cohort);
        ASSERT_NE(it, pinned.end()) << cohort;
        EXPECT_EQ(h.h, it->second) << "cohort \"" << cohort << "\"";
    }
}
