// The generated meshes are closed where they should be, face outwards
// (so back-face culling never eats a visible side) and report true bounds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "assembly/SceneAssets.h"
#include "engine/render/MeshFactory.h"

using namespace engine;

namespace {

struct Case {
    const char* name;
    std::function<std::shared_ptr<Mesh>()> make;
    Vec3 min, max;
};

// Every triangle's winding agrees with its vertices' normals.
int InwardTriangles(const Mesh& m) {
    int bad = 0;
    for (size_t i = 0; i < m.indices.size(); i += 3) {
        const auto a = m.indices[i], b = m.indices[i + 1], c = m.indices[i + 2];
        const Vec3 n = glm::cross(m.positions[b] - m.positions[a], m.positions[c] - m.positions[a]);
        if (glm::length(n) < 1e-7f) continue;  // counted apart
        if (glm::dot(n, m.normals[a] + m.normals[b] + m.normals[c]) <= 0) ++bad;
    }
    return bad;
}

// Triangles that cover nothing still cost a software rasteriser their setup.
int ZeroAreaTriangles(const Mesh& m) {
    int n = 0;
    for (size_t i = 0; i < m.indices.size(); i += 3) {
        const Vec3 a = m.positions[m.indices[i]], b = m.positions[m.indices[i + 1]],
                   c = m.positions[m.indices[i + 2]];
        if (glm::length(glm::cross(b - a, c - a)) < 1e-7f) ++n;
    }
    return n;
}

TEST(MeshFactory, EveryShapeFacesOutwardsWithUnitNormalsAndTrueBounds) {
    const float h = std::sqrt(3.0f) / 2;
    const Case cases[] = {
        {"box",
         [] {
             return meshes::Box({2, 4, 6});
         },
         {-1, -2, -3},
         {1, 2, 3}},
        {"quad", [] { return meshes::Quad(2); }, {-1, -1, 0}, {1, 1, 0}},
        {"sphere", [] { return meshes::Sphere(0.5f, 16, 10); }, Vec3(-0.5f), Vec3(0.5f)},
        {"geodesic sphere", [] { return meshes::IcoSphere(0.5f, 1); }, Vec3(-0.5f), Vec3(0.5f)},
        {"icosahedron", [] { return meshes::IcoSphere(1, 0); }, Vec3(-0.851f), Vec3(0.851f)},
        {"cylinder", [] { return meshes::Cylinder(1, 2, 24); }, {-1, -1, -1}, {1, 1, 1}},
        {"capsule",
         [] { return meshes::Capsule(0.5f, 3, 16); },
         {-0.5f, -1.5f, -0.5f},
         {0.5f, 1.5f, 0.5f}},
        {"triangle",
         [] { return meshes::TrianglePrism(std::sqrt(3.0f), 1); },
         {-h, -0.5f, -0.5f},
         {h, 1, 0.5f}},
        {"hexagon", [] { return meshes::HexagonPrism(1, 2); }, {-1, -h, -1}, {1, h, 1}},
        {"arc", [] { return meshes::ArcPrism(1, 2, 0, 90, 1, 8); }, {0, 0, -0.5f}, {2, 2, 0.5f}},
        {"corner", [] { return meshes::RoundedCorner(1, 1, 8); }, {0, 0, -0.5f}, {1, 1, 0.5f}},
        {"bowl", [] { return meshes::Bowl(1, 0.1f, 24); }, {-1, -1, -1}, {1, 0, 1}},
        {"tube",
         [] { return meshes::Tube(0.4f, 0.5f, 1, 24); },
         {-0.5f, -0.5f, -0.5f},
         {0.5f, 0.5f, 0.5f}},
        {"map node", [] { return meshes::MapNode(1, 0.3f, 24); }, {-1, -0.3f, -1}, {1, 0, 1}},
        {"connector",
         [] { return meshes::MapConnector(2, 0.3f, 0.1f); },
         {-0.15f, -1, -0.05f},
         {0.15f, 1, 0.05f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto m = c.make();
        ASSERT_FALSE(m->indices.empty());
        ASSERT_EQ(m->indices.size() % 3, 0u);
        EXPECT_EQ(m->normals.size(), m->positions.size());
        EXPECT_EQ(m->uvs.size(), m->positions.size());
        for (auto i : m->indices) ASSERT_LT(i, m->positions.size());
        for (const Vec3& n : m->normals) ASSERT_NEAR(glm::length(n), 1.0f, 1e-3f);
        EXPECT_EQ(InwardTriangles(*m), 0);
        EXPECT_EQ(ZeroAreaTriangles(*m), 0) << "drawn for nothing";
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(m->boundsMin[k], c.min[k], 0.02f) << "axis " << k;
            EXPECT_NEAR(m->boundsMax[k], c.max[k], 0.02f) << "axis " << k;
        }
    }
}

TEST(MeshFactory, ConcavePrismCapsCoverTheirAreaExactly) {
    // An L shape of area 3: ear clipping must neither drop nor double a part.
    const auto m = meshes::Prism({{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}, 1);
    float area = 0;
    for (size_t i = 0; i < m->indices.size(); i += 3) {
        const Vec3 a = m->positions[m->indices[i]], b = m->positions[m->indices[i + 1]],
                   c = m->positions[m->indices[i + 2]];
        if (std::abs(a.z + 0.5f) < 1e-5f && std::abs(b.z + 0.5f) < 1e-5f &&
            std::abs(c.z + 0.5f) < 1e-5f)
            area += glm::length(glm::cross(b - a, c - a)) * 0.5f;
    }
    EXPECT_NEAR(area, 3.0f, 1e-4f);
}

// The widest gap between the outline of a mesh and its circle, over view
// directions spread over the sphere, as a fraction of the radius: the
// support of the vertices along each in-plane direction is the outline.
float WorstOutlineGap(const Mesh& m, float radius) {
    float worst = 0;
    for (int i = 0; i < 400; ++i) {
        // A Fibonacci spiral of directions.
        const float y = 1 - 2 * (i + 0.5f) / 400, r = std::sqrt(1 - y * y);
        const float a = 2.3999632f * static_cast<float>(i);
        const Vec3 u(r * std::cos(a), y, r * std::sin(a));
        float reach = 0;
        for (const Vec3& p : m.positions) reach = std::max(reach, glm::dot(p, u));
        worst = std::max(worst, 1 - reach / radius);
    }
    return worst;
}

TEST(MeshFactory, TheGameBallIsWithinItsTriangleBudgetAndRoundAtItsSizeOnScreen) {
    const SceneAssets a = SceneAssets::Make();
    const Mesh& ball = *a.ball;
    // 500 balls share the main pass with everything else.
    EXPECT_LE(ball.indices.size() / 3, 80u);
    for (const Vec3& p : ball.positions) ASSERT_NEAR(glm::length(p), 0.5f, 1e-4f);
    // A ball is at most about 9 pixels across: its outline must stay within
    // half a pixel of the circle, 1/9 of the radius.
    EXPECT_LT(WorstOutlineGap(ball, 0.5f), 1.0f / 9);
    // The shadow stand-in is coarser still, and as round as it can be.
    ASSERT_TRUE(ball.shadowProxy);
    EXPECT_LT(ball.shadowProxy->indices.size(), ball.indices.size());
    for (const Vec3& p : ball.shadowProxy->positions) ASSERT_NEAR(glm::length(p), 0.5f, 1e-4f);
}

}  // namespace
