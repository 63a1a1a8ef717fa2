/*
 * Turns one maze request in text into an SVG picture. The text is parsed into a request, the
 * request is generated into a list of build commands, and these go to the SVG writer with centre
 * cells, an exit arrow and a title. Generating also settles the parameters of a level request, so
 * whatever reads them has to come after it. The way out is found by generating the maze again
 * under a changed launch cohort, which is process-wide state and is set back afterwards.
 */
#include "tools/DrawMaze.h"

#include <charconv>
#include <cstdio>
#include <optional>
#include <sstream>

#include "engine/platform/PublisherService.h"
#include "engine/platform/SeededRandom.h"
#include "maze/LevelCatalogue.h"
#include "storage/StoredValues.h"
#include "tools/MazeSvg.h"

namespace {

// Far more cells than the largest grid has: the corridor's least length.
constexpr int kMaxMinDist = 100'000;

struct MazeRequest {
    LevelParams params;
    int level = -1, subLevel = 0;  // level form; else seeded with `seed`
    int seed = 0;
};

// One bad part empties the whole result, so callers need only check the count. A part must be a
// number to its last character: "12x" stops short of the end and an empty part is no number, so
// both are refused.
std::vector<int> Numbers(const std::vector<std::string>& parts, std::size_t from) {
    std::vector<int> out;
    for (std::size_t i = from; i < parts.size(); ++i) {
        int v = 0;
        const char* end = parts[i].data() + parts[i].size();
        auto [p, ec] = std::from_chars(parts[i].data(), end, v);
        if (ec != std::errc() || p != end) return {};
        out.push_back(v);
    }
    return out;
}

// The count of numbers must fit the family exactly, which keeps every index below in range. For
// ring:5:12:30:1:0 the numbers are 5, 12, 30, 1, 0: 5 layers, 12 angles, then tail(2) reads 30, 1
// and 0.
std::optional<LevelParams> FamilyParams(const std::string& family, const std::vector<int>& v) {
    LevelParams p;
    const auto tail = [&](std::size_t at) {
        p.minDist = v[at];
        p.isDeadEndPresent = v[at + 1] != 0;
        p.shouldCleanRedundant = v[at + 2] != 0;
    };
    if (family == "ring" && v.size() == 5) {
        p.family = MazeFamily::Ring, p.layers = v[0], p.angles = v[1], tail(2);
    } else if (family == "boss" && v.size() == 4) {
        p.family = MazeFamily::Boss, p.layers = v[0], tail(1);
    } else if (family == "square" && v.size() == 5) {
        p.family = MazeFamily::Square, p.size = v[0], p.centreSize = v[1], tail(2);
    } else if ((family == "hexa" || family == "triangle") && v.size() == 4) {
        p.family = family == "hexa" ? MazeFamily::Hexa : MazeFamily::Triangle;
        p.size = v[0], tail(1);
    } else {
        return std::nullopt;
    }
    const auto flag = [&](std::size_t at) { return v[at] == 0 || v[at] == 1; };
    // The last three numbers mean the same in each family. At least four are present here, so the
    // subtraction cannot wrap.
    const std::size_t at = v.size() - 3;
    const bool sane =
        p.layers >= 0 && p.layers <= 40 && p.angles >= 0 && p.angles <= 90 && p.size >= 0 &&
        p.size <= 40 && (p.family != MazeFamily::Ring || p.angles >= 3) &&
        ((p.family != MazeFamily::Ring && p.family != MazeFamily::Boss) || p.layers >= 1) &&
        p.minDist >= 0 && p.minDist <= kMaxMinDist && flag(at + 1) && flag(at + 2);
    return sane ? std::optional(p) : std::nullopt;
}

std::optional<MazeRequest> ParseRequest(const std::string& text, int seed) {
    std::vector<std::string> parts;
    std::stringstream in(text);
    for (std::string part; std::getline(in, part, ':');) parts.push_back(part);
    if (parts.empty()) return std::nullopt;
    MazeRequest request;
    request.seed = seed;
    // A family name is no number, so its list comes back empty and the text goes on to
    // FamilyParams. "12:1" is level 12, sublevel 1; "12:3" is refused outright.
    if (const std::vector<int> v = Numbers(parts, 0); v.size() == 2) {
        if (v[0] < 1 || v[0] > storage::kMaxLevel || v[1] < 0 || v[1] > 2) return std::nullopt;
        request.level = v[0], request.subLevel = v[1];
        return request;
    }
    const std::optional<LevelParams> p = FamilyParams(parts[0], Numbers(parts, 1));
    if (!p) return std::nullopt;
    request.params = *p;
    return request;
}

// Seeds as the game would and generates; the level form chooses its
// parameters (and draws) first.
MazeGraph::Commands Generate(MazeRequest& request) {
    if (request.level >= 1) {
        request.params = ChooseLevelParams(request.level, request.subLevel);
    } else {
        engine::SeededRandom::Seed(request.seed);
    }
    MazeGraph graph;
    return GenerateLevelCommands(graph, request.params);
}

// The corridor's order, from the same draws with guide cells switched on.
MazeGraph::Commands GuidePath(MazeRequest request, const std::optional<std::string>& cohort) {
    // The suffix switches the guide cells on. Generate seeds or chooses afresh, so this run does
    // not carry on from the draws of the one before, and it works on its own copy of the request.
    engine::PublisherService::SetLaunchCohort(cohort.value_or("") + " Follow");
    MazeGraph::Commands guides;
    for (const MazeBuildCommand& c : Generate(request))
        if (c.type >= 12) guides.push_back(c);
    engine::PublisherService::SetLaunchCohort(cohort);
    return guides;
}

MazeGraph::Commands CentreCells(const LevelParams& p) {
    MazeGraph graph;
    if (p.family == MazeFamily::Hexa) return graph.GenerateBaseOfHexa(p.size);
    if (p.family == MazeFamily::Triangle) return graph.GenerateBaseOfTriangle(p.size);
    return {};
}

std::string Title(const MazeRequest& request, const Options& o) {
    // Indexed by the family's enum value, so the order must follow MazeFamily and a new family
    // needs its name here.
    static const char* names[] = {"hand-made", "ring", "boss", "square", "hexa", "triangle"};
    const LevelParams& p = request.params;
    std::ostringstream t;
    if (request.level >= 1) t << "level " << request.level << ":" << request.subLevel << "  ";
    t << names[static_cast<int>(p.family)] << " seed "
      << (request.level >= 1 ? p.seed : request.seed) << " minDist " << p.minDist
      << (p.isDeadEndPresent ? " dead-end" : "") << (p.shouldCleanRedundant ? " clean" : "")
      << "  cohort '" << o.cohort.value_or("") << "'";
    return t.str();
}

}  // namespace

int RunDrawMaze(const Options& o) {
    std::optional<MazeRequest> request = ParseRequest(o.drawMaze, o.seed);
    if (!request || o.svg.empty()) {
        std::fprintf(stderr,
                     "mazegame: --draw-maze needs LEVEL:SUBLEVEL or FAMILY:PARAMS "
                     "(see --help) and --svg FILE\n");
        return 2;
    }
    // For the level form this fills in the family, so the hand-made check cannot come earlier.
    // FamilyParams sets one of the five generated families, so only a level can fail that check.
    const MazeGraph::Commands list = Generate(*request);
    if (request->params.family == MazeFamily::HandMade) {
        std::fprintf(stderr, "mazegame: level %d:%d is hand-made, not generated\n", request->level,
                     request->subLevel);
        return 1;
    }
    MazeSvg svg;
    const MazeGraph::Commands centre = CentreCells(request->params);
    svg.AddCentreCells(centre);
    svg.Add(list);
    // The mean of the centre cells' middles. With no such cells the loop does not run and the
    // plane's origin stays the middle.
    engine::Vec2 middle{0, 0};
    for (const MazeBuildCommand& c : centre)
        middle += MazeSvg::CellCentre(c) / float(centre.size());
    svg.MarkCentre(middle);
    const MazeGraph::Commands path = GuidePath(*request, o.cohort);
    if (!path.empty()) svg.MarkExit(path.back(), middle);
    svg.SetTitle(Title(*request, o));
    if (!svg.Write(o.svg)) {
        std::fprintf(stderr, "mazegame: cannot write %s\n", o.svg.c_str());
        return 1;
    }
    return 0;
}
