/*
 * Turns a level and sub-level into a maze recipe. ChooseLevelParams seeds the shared random
 * source, takes one of four branches and stamps the seed on the result; GenerateLevelCommands then
 * passes the fields its family uses to the graph. The number and order of Draw calls are part of
 * each level: adding, dropping or swapping one changes the draws after it, including those the
 * generator makes.
 */
#include "maze/LevelCatalogue.h"

#include <algorithm>

#include "common/Cohort.h"
#include "engine/platform/SeededRandom.h"

namespace {

int Draw(int min, int max) { return engine::SeededRandom::RangeInt(min, max); }

bool IsHandMade(int level, int subLevel) {
    switch (level) {
        case 1:
        case 2:
        case 4:
        case 5:
        case 9:
            return true;
        case 6:
            // Sub-level 0 of level 6 is hand-made in either cohort; its other sub-levels are
            // generated when the cohort has Filled.
            return subLevel == 0 || !HasCohortFlag(cohort::Filled);
        case 7:
            return !HasCohortFlag(cohort::Filled);
        default:
            return false;
    }
}

// The sizes are constant, but the cleaning flag is still drawn.
LevelParams FixedSquareLevel() {
    LevelParams p;
    p.family = MazeFamily::Square;
    p.shouldCleanRedundant = Draw(0, 2) == 0;
    p.size = 9;
    p.centreSize = 3;
    p.minDist = 14;
    return p;
}

LevelParams BossLevel(int level, int subLevel) {
    LevelParams p;
    p.family = MazeFamily::Boss;
    p.shouldCleanRedundant = Draw(0, 2) == 0;
    p.layers = 9;
    p.minDist = level == 10 ? 100 : 130;
    // Boss levels are multiples of ten, so dead ends begin at level 20, and there only in
    // sub-level 1.
    p.isDeadEndPresent = level > 19 && subLevel == 1;
    return p;
}

// The shape rows, with their ring-size draws (layers before angles).
LevelParams ChooseShape(int level, int subLevel) {
    LevelParams p;
    p.family = MazeFamily::Ring;
    if (level == 8) {
        p.layers = 3;
        // No draw here: sub-levels 0, 1 and 2 get 6, 7 and 8 angles.
        p.angles = subLevel + 6;
    } else if (level >= 25 && level % 10 == 5) {
        p.family = MazeFamily::Hexa;
    } else if (level >= 11 && level % 5 == 1) {
        p.family = MazeFamily::Square;
    } else if (level == 12 || (level >= 16 && (level % 5 == 2 || level % 5 == 4))) {
        p.family = MazeFamily::Triangle;
    } else if (level >= 15 || subLevel == 1) {
        p.layers = level >= 15 ? Draw(4, 6) : Draw(3, 5);
        p.angles = Draw(6, 11);
    } else {
        p.layers = 4;
        // Sub-level 0 takes its 6 without a draw, so the random sequence is one step shorter than
        // for the later sub-levels.
        p.angles = subLevel == 0 ? 6 : Draw(6, 11);
    }
    return p;
}

void ChooseSquare(LevelParams& p, int level) {
    // Levels 16 and 21 share a middle size; square levels from 26 on take the last row.
    if (level == 16 || level == 21) {
        p.size = 10, p.centreSize = 4, p.minDist = 25;
    } else if (level == 11) {
        p.size = 9, p.centreSize = 3, p.minDist = 20;
    } else {
        p.size = 11, p.centreSize = 3, p.minDist = 30;
    }
    p.isDeadEndPresent = Draw(0, 2) == 0;
}

// The triangular builder ignores the general cleaning draw and makes its own.
void ChooseTriangle(LevelParams& p, int level) {
    // Replaces the value set in GeneratedLevel, whose draw has already been used up and must stay.
    p.shouldCleanRedundant = Draw(0, 2) == 0;
    if (level == 12) {
        p.size = 9, p.minDist = 30, p.isDeadEndPresent = false;
        // Level 12 leaves before the dead-end draw, so it makes one draw fewer than the other
        // triangular levels.
        return;
    }
    p.isDeadEndPresent = Draw(0, 2) == 0;
    p.size = level >= 20 ? 11 : 10;
    p.minDist = level >= 20 ? 40 : 30;
}

LevelParams GeneratedLevel(int level, int subLevel) {
    LevelParams p = ChooseShape(level, subLevel);
    // Below level 21 the test stops before Draw, so no draw is used. From 21 on the draw is made
    // for every family, but its outcome shows only in rings: the others set isDeadEndPresent again
    // below and do not use angles.
    if (level >= 21 && Draw(0, 2) == 0) {
        p.angles = std::max(p.angles, 9);
        p.isDeadEndPresent = true;
    }
    // Draw stands to the left of && so that it is made in both cohorts. With the operands swapped,
    // the Filled cohort would skip it and its later draws would shift.
    p.shouldCleanRedundant = Draw(0, 2) == 0 && !HasCohortFlag(cohort::Filled);
    switch (p.family) {
        case MazeFamily::Hexa:
            p.size = 9;
            // Gives 20 at level 25, 30 at level 35 and 35 from level 45 on.
            p.minDist = level == 35 ? 30 : level < 45 ? 20 : 35;
            p.isDeadEndPresent = true;
            break;
        case MazeFamily::Square:
            ChooseSquare(p, level);
            break;
        case MazeFamily::Triangle:
            ChooseTriangle(p, level);
            break;
        default:
            // Four fifths of layers times angles, rounded down, after any raise of angles above: 4
            // layers of 6 angles give 96 / 5 = 19.
            p.minDist = p.layers * p.angles * 4 / 5;
            break;
    }
    return p;
}

}  // namespace

int LevelSeed(int level, int subLevel) {
    const bool shifted =
        (level == 11 && subLevel == 2) || (level == 12 && subLevel == 1) || level == 21;
    // Level 10, sub-level 1 gives 31; level 11, sub-level 2 is shifted and gives 1035 instead of
    // 35.
    return 3 * level + subLevel + (shifted ? 1000 : 0);
}

LevelParams ChooseLevelParams(int level, int subLevel) {
    const int seed = LevelSeed(level, subLevel);
    // Must come before the branches, since they draw. Hand-made levels are seeded too, though they
    // draw nothing here.
    engine::SeededRandom::Seed(seed);
    LevelParams p;
    if (IsHandMade(level, subLevel))
        p = LevelParams{};
    else if (level == 3)
        p = FixedSquareLevel();
    else if (level % 10 == 0)
        p = BossLevel(level, subLevel);
    else
        p = GeneratedLevel(level, subLevel);
    // Set last, because each branch replaces the whole of p.
    p.seed = seed;
    return p;
}

MazeGraph::Commands GenerateLevelCommands(MazeGraph& graph, const LevelParams& p) {
    switch (p.family) {
        case MazeFamily::Ring:
            return graph.GenerateBasic(p.layers, p.angles, p.shouldCleanRedundant, p.minDist,
                                       p.isDeadEndPresent);
        case MazeFamily::Boss:
            return graph.GenerateBoss(p.layers, p.minDist, p.shouldCleanRedundant,
                                      p.isDeadEndPresent);
        case MazeFamily::Square:
            return graph.GenerateSquare(p.size, p.centreSize, p.shouldCleanRedundant, p.minDist,
                                        p.isDeadEndPresent);
        case MazeFamily::Hexa:
            return graph.GenerateHexa(p.size, p.shouldCleanRedundant, p.minDist,
                                      p.isDeadEndPresent);
        case MazeFamily::Triangle:
            return graph.GenerateTriangle(p.size, p.shouldCleanRedundant, p.minDist,
                                          p.isDeadEndPresent);
        case MazeFamily::HandMade:
            break;
    }
    // A hand-made level ends here with an empty command list.
    return {};
}
