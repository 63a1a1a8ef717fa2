// Fill amounts show the right share of an image, from the right place.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/FillGeometry.h"

using namespace engine;

namespace {

float Area(const std::vector<FillVertex>& v) {
    float a = 0;
    for (size_t i = 0; i < v.size(); i += 3) {
        const Vec2 p = v[i + 1].position - v[i].position, q = v[i + 2].position - v[i].position;
        a += std::abs(p.x * q.y - p.y * q.x) * 0.5f;
    }
    return a;
}

const Rect kRect{{-50, -100}, {50, 100}};  // 100 x 200, centred

TEST(FillGeometry, ShownAreaFollowsTheAmount) {
    struct Case {
        FillMethod method;
        float amount, area;
    } cases[] = {
        {FillMethod::None, 0.3f, 20000},       {FillMethod::Horizontal, 0, 0},
        {FillMethod::Horizontal, 0.25f, 5000}, {FillMethod::Horizontal, 1, 20000},
        {FillMethod::Horizontal, 1.5f, 20000}, {FillMethod::Radial360, 0.5f, 10000},
        {FillMethod::Radial360, 0.125f, 0},    {FillMethod::Radial360, 1, 20000},
        {FillMethod::Radial360, -1, 0},
    };
    // A radial eighth of a 1:2 rectangle passes the top-right corner and
    // meets the right edge at y = 50: 2500 above the corner, 1250 below it.
    cases[6].area = 3750;
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << static_cast<int>(c.method) << " " << c.amount);
        EXPECT_NEAR(Area(FillTriangles(kRect, c.method, c.amount, true)), c.area, 0.5f);
    }
}

TEST(FillGeometry, RadialFillStartsAtTheTopAndRunsClockwiseUnlessAsked) {
    for (bool clockwise : {true, false}) {
        const auto v = FillTriangles(kRect, FillMethod::Radial360, 0.25f, clockwise);
        ASSERT_FALSE(v.empty());
        for (const FillVertex& f : v) {
            if (clockwise)
                EXPECT_GE(f.position.x, -1e-3f);
            else
                EXPECT_LE(f.position.x, 1e-3f);
            EXPECT_GE(f.position.y, -1e-3f);
        }
        // Every triangle turns the same way, so no quad of the fan is culled.
        for (size_t i = 0; i < v.size(); i += 3) {
            const Vec2 p = v[i + 1].position - v[i].position, q = v[i + 2].position - v[i].position;
            EXPECT_GT(p.x * q.y - p.y * q.x, 0);
        }
    }
}

TEST(FillGeometry, UvsCutTheSpriteInsteadOfSqueezingIt) {
    const auto v = FillTriangles(kRect, FillMethod::Horizontal, 0.5f, true);
    float maxU = 0;
    for (const FillVertex& f : v) maxU = std::max(maxU, f.uv.x);
    EXPECT_FLOAT_EQ(maxU, 0.5f);
}

}  // namespace
