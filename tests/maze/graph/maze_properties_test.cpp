// Properties of generated mazes over many seeds, judged from the emitted
// commands alone: the corridor is open, closed off from everything else,
// reaches the outside through one gap, and the same seed repeats the maze.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>

#include "MazeModel.h"
#include "engine/platform/PublisherService.h"
#include "engine/platform/SeededRandom.h"
#include "maze/graph/MazeGraph.h"

using mazetest::MazeModel;
using Commands = std::vector<MazeBuildCommand>;

namespace {

// Pairs a generator call with the model of the same shape; the two must use the same sizes, or
// Apply will refuse the commands. Both are stored as functions, so building the list generates no
// maze.
struct Case {
    const char* name;
    std::function<MazeModel()> model;
    std::function<Commands(MazeGraph&, bool clean)> generate;
    bool deadEnd;
};

MazeModel RingModel(int layers, int angles, bool deadEnd) {
    // The sizes must be raised before the step is worked out, because the step depends on the
    // layers. All rings together are 12 wide, so the outer radius is 17 for any number of layers:
    // 4 give steps of 3, 5 give 2.4.
    if (deadEnd) layers = std::max(layers, 4), angles = std::max(angles, 9);
    return MazeModel::Ring(layers, angles, 12.0 / layers);
}

// The catalogue's parameter sets of every family.
std::vector<Case> CatalogueCases() {
    std::vector<Case> cases;
    for (int layers = 3; layers <= 5; ++layers)
        for (int angles = 6; angles <= 10; ++angles)
            for (bool dead : {false, true}) {
                // RingModel would raise smaller dead-end sizes to 4 and 9, so these pairs would
                // only repeat a larger case.
                if (dead && (layers < 4 || angles < 9)) continue;
                // Integer arithmetic from left to right: 3 layers of 6 give 72 / 5 = 14, and 5
                // layers of 10 give 40.
                const int minDist = layers * angles * 4 / 5;
                // The lambdas outlive the loop variables, so they must capture by value.
                cases.push_back({"ring", [=] { return RingModel(layers, angles, dead); },
                                 [=](MazeGraph& g, bool clean) {
                                     return g.GenerateBasic(layers, angles, clean, minDist, dead);
                                 },
                                 dead});
            }
    for (int minDist : {100, 130})
        for (bool dead : {false, true})
            cases.push_back(
                {"boss", [] { return MazeModel::Ring(9, 10, 3.0); },
                 [=](MazeGraph& g, bool clean) { return g.GenerateBoss(9, minDist, clean, dead); },
                 dead});
    struct Sq {
        int size, centre, minDist;
    };
    // Size and centre have the same parity in each pair, so the centre block sits exactly in the
    // middle: (10 - 4) / 2 leaves 3 cells on either side.
    for (Sq s : {Sq{9, 3, 14}, Sq{9, 3, 20}, Sq{10, 4, 25}, Sq{11, 3, 30}})
        for (bool dead : {false, true})
            cases.push_back({"square", [=] { return MazeModel::Square(s.size, s.centre); },
                             [=](MazeGraph& g, bool clean) {
                                 return g.GenerateSquare(s.size, s.centre, clean, s.minDist, dead);
                             },
                             dead});
    for (int minDist : {20, 30, 35})
        for (bool dead : {false, true})
            cases.push_back(
                {"hexa", [] { return MazeModel::Hexa(9); },
                 [=](MazeGraph& g, bool clean) { return g.GenerateHexa(9, clean, minDist, dead); },
                 dead});
    struct Tri {
        int size, minDist;
    };
    for (Tri t : {Tri{9, 30}, Tri{10, 30}, Tri{11, 40}})
        for (bool dead : {false, true})
            cases.push_back({"triangle", [=] { return MazeModel::Triangle(t.size); },
                             [=](MazeGraph& g, bool clean) {
                                 return g.GenerateTriangle(t.size, clean, t.minDist, dead);
                             },
                             dead});
    return cases;
}

// The guide cells in order: consecutive ones are neighbours, except across
// the centre in dead-end mode; the centre touches the first (or, in
// dead-end mode, the two cells where the corridor passes through it).
void ExpectGuideChain(const MazeModel& m, bool deadEnd) {
    const std::vector<int>& g = m.Guides();
    ASSERT_FALSE(g.empty());
    // Polygon shapes have several centre cells, so touching one of them is enough. Walls are
    // ignored here; the comparison with the reachable cells covers those.
    const auto touchesCentre = [&](int cell) {
        for (int c = 0; c < m.CellCount(); ++c)
            if (m.IsCentre(c) && m.AreNeighbours(c, cell)) return true;
        return false;
    };
    int jumps = 0;
    for (std::size_t i = 1; i < g.size(); ++i)
        if (!m.AreNeighbours(g[i - 1], g[i])) {
            // Centre cells carry no guides, so a corridor that runs through the centre shows as
            // one break between two cells that both touch it.
            ++jumps;
            EXPECT_TRUE(touchesCentre(g[i - 1]) && touchesCentre(g[i])) << "guide chain breaks";
        }
    EXPECT_LE(jumps, deadEnd ? 1 : 0);
    if (!deadEnd) {
        EXPECT_TRUE(touchesCentre(g.front())) << "the corridor does not start at the centre";
    }
    std::set<int> unique(g.begin(), g.end());
    EXPECT_EQ(unique.size(), g.size()) << "a guide cell repeats";
}

// The model comes by value because Apply adds walls to it. The caller's copy stays unmarked and
// can be used for the next seed.
void ExpectMazeProperties(const Case& c, MazeModel m, const Commands& list, bool clean) {
    std::string error;
    ASSERT_TRUE(m.Apply(list, error)) << error;
    bool outside = false;
    std::vector<int> reach = m.Reachable(outside);
    std::vector<int> guides = m.Guides();
    // Reachable returns search order and the guides follow the corridor, so both are sorted to
    // compare them as sets. Only the local copy of the guides is sorted: ExpectGuideChain reads
    // the model's own list, where the order matters.
    std::sort(reach.begin(), reach.end());
    std::sort(guides.begin(), guides.end());
    EXPECT_EQ(reach, guides) << "reachable cells differ from the corridor";
    EXPECT_TRUE(outside) << "the corridor does not reach the exit";
    EXPECT_EQ(m.BorderGaps().size(), 1u) << "the outer boundary needs exactly one gap";
    ExpectGuideChain(m, c.deadEnd);
    std::size_t openInside = 0;
    for (const mazetest::Side& s : m.Sides()) {
        const bool inside = s.b != mazetest::kOutside;
        if (inside && m.IsCentre(s.a) && m.IsCentre(s.b)) {
            EXPECT_EQ(s.walls, 0) << "wall between two centre cells";
        } else if (inside && s.walls == 0) {
            ++openInside;
        }
        // Side::walls is a count, so a wall emitted twice shows up here as 2. Cleaned mazes and
        // hexa ones are exempt from this check.
        if (!clean && std::string(c.name) != "hexa") {
            EXPECT_LE(s.walls, 1);
        }
    }
    // Without cleaning the only open inner sides are the corridor's steps.
    if (!clean) {
        // One open side leads from the centre to the first guide cell and one joins each further
        // pair, so 10 guides need 1 + 9 = 10. In dead-end mode two branches leave the centre, say
        // of 4 and 6 cells, and the sum is again 10. The gap in the outer boundary is not an inner
        // side and is not counted.
        EXPECT_EQ(openInside, guides.size());
    }
    std::vector<int> filled = m.Filled();
    std::sort(filled.begin(), filled.end());
    std::vector<int> off;
    for (int cell = 0; cell < m.CellCount(); ++cell)
        if (!m.IsCentre(cell) && !std::binary_search(guides.begin(), guides.end(), cell))
            off.push_back(cell);
    EXPECT_EQ(filled, off) << "filled cells are not exactly the cells off the corridor";
}

class MazePropertiesTest : public ::testing::TestWithParam<const char*> {
protected:
    void TearDown() override { engine::PublisherService::ResetForTests(); }
};

TEST_P(MazePropertiesTest, CorridorIsTheOnlyWayOutAtCatalogueParameters) {
    // The checks depend on these flags: without "Follow" there would be no guides to compare with
    // the reachable cells, and without "Filled" no filled cells.
    engine::PublisherService::ResetForTests(std::string("Follow Filled Corners"));
    for (const Case& c : CatalogueCases()) {
        if (std::string(c.name) != GetParam()) continue;
        const MazeModel model = c.model();
        for (int seed = 0; seed < 40; ++seed)
            for (bool clean : {false, true}) {
                SCOPED_TRACE(std::string(c.name) + " seed " + std::to_string(seed) +
                             (clean ? " clean" : "") + (c.deadEnd ? " dead end" : ""));
                MazeGraph graph;
                engine::SeededRandom::Seed(seed);
                const Commands list = c.generate(graph, clean);
                // A search that ran into its cap may have kept a shorter path or none, so the
                // properties below are only required of one that ended by itself.
                ASSERT_LT(graph.LastAttemptCount(), graph.AttemptCap());
                ExpectMazeProperties(c, model, list, clean);
                // An ASSERT inside a helper leaves only that helper, so the failure has to be
                // picked up here. Stopping also keeps one fault from being reported again for each
                // remaining seed.
                if (HasFailure()) return;
                engine::SeededRandom::Seed(seed);
                // The graph object is reused on purpose: an equal result also shows that nothing
                // left over from the first generation affects the second.
                const Commands again = c.generate(graph, clean);
                EXPECT_TRUE(mazetest::SameCommands(again, list)) << "same seed, different maze";
            }
    }
}

// Each value must match a name in CatalogueCases. A misspelt one would skip every case and pass
// without checking anything.
INSTANTIATE_TEST_SUITE_P(Families, MazePropertiesTest,
                         ::testing::Values("ring", "boss", "square", "hexa", "triangle"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
