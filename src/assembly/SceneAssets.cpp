#include "assembly/SceneAssets.h"

#include <cmath>

#include "assembly/SceneKit.h"
#include "engine/render/MeshFactory.h"

namespace m = engine::meshes;
using engine::Vec2;
using engine::Vec3;

namespace {

// Turns every vertex of a mesh (and its normal) in place.
void Turn(engine::Mesh& mesh, const engine::Quat& q) {
    for (auto& p : mesh.positions) p = q * p;
    for (auto& n : mesh.normals) n = q * n;
    mesh.RecalculateBounds();
}

// A round column along y, centred, made as an extruded polygon.
std::shared_ptr<engine::Mesh> Column(float radius, float height, int sides) {
    std::vector<Vec2> outline;
    for (int k = 0; k < sides; ++k) {
        const float a = 6.2831853f * k / sides;
        outline.push_back({radius * std::cos(a), radius * std::sin(a)});
    }
    auto mesh = m::Prism(outline, height, 40);
    Turn(*mesh, engine::QuatFromEuler({-90, 0, 0}));
    return mesh;
}

std::shared_ptr<engine::Mesh> TriangleCell() {
    // Apex up, base down, centred on mid-height; then turned back by the 30
    // degrees the builder adds, so the placed cell stands upright.
    const float h = kTriangleMeshHeight, half = h / std::sqrt(3.0f);
    auto mesh = m::Prism({{-half, -h / 2}, {half, -h / 2}, {0, h / 2}}, 5);
    Turn(*mesh, engine::QuatFromEuler({0, 0, -30}));
    return mesh;
}

std::shared_ptr<engine::Mesh> HexagonCell() {
    // Flat-topped in the maze plane, 5 deep, stored in the template's frame
    // (turned 90 degrees about x, which the cell's scale (s, 1, s) expects).
    std::vector<Vec2> outline;
    for (int k = 0; k < 6; ++k) {
        const float a = 3.14159265f / 3 * k;
        outline.push_back({kHexagonMeshRadius * std::cos(a), kHexagonMeshRadius * std::sin(a)});
    }
    auto mesh = m::Prism(outline, 5, 10);
    Turn(*mesh, engine::QuatFromEuler({-90, 0, 0}));
    return mesh;
}

// The fillet of a rounded corner: hugs the two walls meeting at the
// junction, which lies at (-1, -1)/1.5 of the shape's own origin.
std::shared_ptr<engine::Mesh> CornerFillet() {
    std::vector<Vec2> outline{{-0.6f, -0.6f}, {0.45f, -0.6f}};
    const int steps = 8;
    for (int i = 1; i < steps; ++i) {
        const float a = -3.14159265f / 2 - 3.14159265f / 2 * i / steps;
        outline.push_back({0.45f + 1.05f * std::cos(a), 0.45f + 1.05f * std::sin(a)});
    }
    outline.push_back({-0.6f, 0.45f});
    auto mesh = m::Prism(outline, 1, 30);
    // In the corner's child frame depth runs along y (its scale is (s, 1, s)).
    Turn(*mesh, engine::QuatFromEuler({90, 0, 0}));
    return mesh;
}

// The plate behind a triangular maze: the big triangle's outline, thin,
// with its mid-height where the grid puts it relative to the plate's origin.
std::shared_ptr<engine::Mesh> BackTriangle() {
    const float h = 1.52f, half = h / std::sqrt(3.0f), mid = 0.39f;
    return m::Prism({{-half, mid - h / 2}, {half, mid - h / 2}, {0, mid + h / 2}}, 0.2f);
}

// The plate behind a hexagonal maze, in the template's turned frame. Its
// flat-topped cells make a pointed-top outline; scaled (18, 19) by the
// builder this one is 31 wide and 38 high, a rim beyond the walls.
std::shared_ptr<engine::Mesh> BackHexagon() {
    std::vector<Vec2> outline;
    for (int k = 0; k < 6; ++k) {
        const float a = 3.14159265f / 6 + 3.14159265f / 3 * k;
        outline.push_back({std::cos(a), std::sin(a)});
    }
    auto mesh = m::Prism(outline, 0.2f, 10);
    Turn(*mesh, engine::QuatFromEuler({-90, 0, 0}));
    return mesh;
}

std::shared_ptr<engine::Texture> BacksideTexture() {
    // A soft diamond lattice, tiled by the catalogue's texture scale.
    auto t = std::make_shared<engine::Texture>();
    t->name = "backside";
    t->width = t->height = 64;
    t->pixels.resize(64 * 64 * 4);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const float u = std::abs((x + 0.5f) / 32 - 1), v = std::abs((y + 0.5f) / 32 - 1);
            const float d = std::abs(u + v - 1);
            const unsigned char c = static_cast<unsigned char>(215 + 40 * std::min(1.0f, d * 4));
            unsigned char* p = &t->pixels[(y * 64 + x) * 4];
            p[0] = p[1] = p[2] = c;
            p[3] = 255;
        }
    return t;
}

}  // namespace

SceneAssets SceneAssets::Make() {
    SceneAssets a;
    a.box = m::Box();
    a.sphere = m::Sphere(0.5f, 16, 10);
    a.ball = m::IcoSphere(0.5f, 1);    // 80 triangles: round at the 4-9 px a ball covers
    a.cylinder = Column(0.5f, 2, 16);  // along y; the cap template turns it into the depth
    a.quad = m::Quad(1);
    a.corner = CornerFillet();
    a.triangle = TriangleCell();
    a.hexagon = HexagonCell();
    a.tube = m::Tube(14, 15.5f, 14, 40);
    a.bowlOuter = m::Bowl(1, 0.06f, 28);
    a.bowlInner = m::Bowl(0.95f, 0.02f, 28);
    a.disc = Column(0.5f, 1, 32);
    a.discZ = Column(0.5f, 1, 40);
    Turn(*a.discZ, engine::QuatFromEuler({90, 0, 0}));
    a.backTriangle = BackTriangle();
    a.backHexagon = BackHexagon();

    a.wallOld = kit::Lit("WallClassic", {1, 1, 1, 1}, 0.25f);
    a.wallNew = kit::Lit("WallNewStyle", {1, 1, 1, 1}, 0.55f);
    a.fill = kit::Lit("Fill", {1, 1, 1, 1}, 0.2f);
    a.ball_ = kit::Lit("Ball", {1, 1, 0, 1}, 0.8f);
    a.follow = kit::Lit("Guide", {1, 1, 1, 1}, 0.2f);
    a.backsideTexture = BacksideTexture();
    a.backside = kit::Lit("Backside", kit::Hex(0xF4F1EA), 0.05f);
    a.backside->SetTexture("_MainTex", a.backsideTexture);
    a.keeperColumn = kit::Lit("Column", kit::Hex(0xE8E8F0), 0.4f);
    a.platform = kit::Lit("Platform", kit::Hex(0xDADDE8), 0.2f);
    a.backdrop = kit::Unlit("Backdrop", kit::Hex(0x949DFF));
    // Where the background light falls on it (the renderer's second light).
    a.backdrop->SetFloat("_Sheen", 1);
    a.skybox = std::make_shared<engine::Material>();
    a.skybox->name = "Sky";
    a.skybox->shader = "sky";
    a.skybox->SetColor("_Color", kit::Hex(0xFFFFFF));
    a.skybox->SetColor("_Color2", kit::Hex(0x82B8F7));
    a.ending = kit::Lit("Ending", kit::Hex(0xF0F0F5), 0.5f);
    a.endingInner = kit::Lit("EndingInner", kit::Hex(0x3138FF), 0.3f);
    return a;
}
