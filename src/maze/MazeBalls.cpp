// The balls: count per level, the spawn grid, colours and the chain.
#include <algorithm>
#include <cmath>

#include "common/Cohort.h"
#include "engine/platform/SeededRandom.h"
#include "engine/scene/Scene.h"
#include "maze/Ball.h"
#include "maze/FollowPart.h"
#include "maze/Maze.h"
#include "maze/PhysicsLinks.h"

// The integer division makes steps of five levels: 1 to 5 give 100 balls, 6 gives 100 + 4 * 1 * 5
// = 120, and 11 gives 140 with the default values.
int Maze::LevelBallsCnt(int level) { return minBallsCnt + ballMult * ((level - 1) / 5) * 5; }

int Maze::GetBallsCnt(int level) const {
    if (HasCohortFlag(cohort::Incremental)) return minBallsCnt + ballBonus;
    return LevelBallsCnt(level) + ballBonus;
}

engine::Rgba Maze::GetBallColorById(int id) {
    // Hues in degrees, one for each run of 20 ids past minBallsCnt. With 100 as the minimum, ids 0
    // to 99 stay at 60, id 100 gets 120, id 120 gets 190, and id 260 starts the table again.
    static constexpr float kBands[8] = {120, 190, 0, 30, 155, 90, 15, 75};
    float h = 60;
    if (id >= minBallsCnt) h = kBands[((id - minBallsCnt) % 160) / 20];
    return engine::HSVToRGB(h / 360.0f, 1, 1);
}

void Maze::GenerateBalls() {
    // A fixed seed and one draw per ball give the same depth scatter on each call.
    engine::SeededRandom::Seed(0);
    for (auto& block : _followPartBlocks)
        for (FollowPart* f : block) f->ReInit();
    _followPartIndex = 0;
    frontKeeper->SetActive(true);
    backKeeper->SetActive(true);
    // The clamp keeps the grid at 17 or 18 balls a row: 100 balls give a = 300 and c = 17, 500
    // give a = 330 and c = 18. More balls therefore add rows rather than shrink the spacing.
    const int a = std::max(300, std::min(330, _ballsCnt + 100));
    const int c = static_cast<int>(std::lround(std::sqrt(static_cast<double>(a))));
    const int half = c / 2;
    for (int i = 0; i < _ballsCnt; ++i) {
        // With c = 17, ball 20 lands in q = 1, r = 3, which is (-7, -5) steps of 4/17 from the
        // centre before scaling.
        const int q = i / c, r = i % c;
        Ball* ball = static_cast<Ball*>(ballsPool ? ballsPool->GetPart() : nullptr);
        if (!ball) break;  // the pool is sized for the largest level; never seen
        ball->transform()->SetParent(balls->transform(), true);
        const float z = engine::SeededRandom::RangeFloat(-1, 1);
        ball->transform()->SetLocalPosition(_ballsCentre +
                                            engine::Vec3(_ballsScale * (q - half) * 4.0f / c,
                                                         _ballsScale * (r - half) * 4.0f / c, z));
        const float s = 11.0f / c;
        ball->transform()->SetLocalScale({s, s, s});
        ball->Init();
        // Reduced mode has half the balls, so doubling the index still runs through the same range
        // of colours.
        ball->SetColor(GetBallColorById(_isPerfEnabled ? 2 * i : i));
        ballsList.push_back(ball);
    }
    for (size_t k = 0; k < ballsList.size() && ballsList.size() > 1; ++k) {
        const size_t other = k + 1 < ballsList.size() ? k + 1 : k - 1;
        physics_links::LinkSpring(ballsList[k]->gameObject(), ballsList[other]->gameObject());
    }
    // The rules get the number of balls really spawned, which is below _ballsCnt if the pool ran
    // out.
    _rules.Start(static_cast<int>(ballsList.size()));
}

// Without reload this just updates the count, which the next GenerateBalls reads. The cap comes
// before the halving, so reduced mode tops out at 250.
void Maze::RefreshBalls(int level, bool reload) {
    _ballsCnt = std::min(500, GetBallsCnt(level));
    if (_isPerfEnabled) _ballsCnt /= 2;
    if (!reload) return;
    // GenerateBalls appends to the list, so it has to be empty before a respawn.
    ballsList.clear();
    if (ballsPool) ballsPool->Init();
    GenerateBalls();
}

void Maze::CleanBalls() {
    for (Ball* b : ballsList)
        if (ballsPool) b->transform()->SetParent(ballsPool->transform(), true);
    ballsList.clear();
}
