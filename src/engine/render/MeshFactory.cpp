/*
 * Builds meshes along two main routes. Solids of revolution start as an outline of radius and
 * height, which Profile gives normals and Lathe turns about y; prisms start as a counter-clockwise
 * polygon, which Prism walls in and closes with two triangulated caps. The remaining shapes place
 * vertices directly or join finished parts with Append. Triangles wind counter-clockwise seen from
 * outside, so outlines must run in the expected direction. Finish sets name and bounds and has to
 * come after the last vertex.
 */
#include "engine/render/MeshFactory.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>

namespace engine::meshes {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Returns the same mesh it was given, so a caller may ignore the result.
std::shared_ptr<Mesh> Finish(std::shared_ptr<Mesh> m, const char* name) {
    m->name = name;
    m->RecalculateBounds();
    return m;
}

std::uint32_t AddVertex(Mesh& m, Vec3 p, Vec3 n, Vec2 uv) {
    m.positions.push_back(p);
    m.normals.push_back(n);
    m.uvs.push_back(uv);
    return static_cast<std::uint32_t>(m.positions.size() - 1);
}

// The corners go counter-clockwise as seen from the visible side; the quad is split along a-c.
void AddQuad(Mesh& m, std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
    m.indices.insert(m.indices.end(), {a, b, c, a, c, d});
}

// A point of a profile turned about y: radius, height and the profile's
// outward normal there. A break ends a strip (sharp edge or gap).
struct ProfilePoint {
    float r, y;
    Vec2 normal;
    // Lathe draws no band between this point and the next.
    bool breakAfter = false;
};

// Turns a polyline (r, y) into profile points with normals; corners sharper
// than creaseDegrees get two points so each side keeps its own normal.
std::vector<ProfilePoint> Profile(const std::vector<Vec2>& line, float creaseDegrees) {
    std::vector<Vec2> segNormals;
    // The normal is the direction turned clockwise, so the outside must lie to the right of the
    // line. Running outwards along a base, (1, 0) gives (0, -1), down; running up a wall, (0, 1)
    // gives (1, 0), away from the axis. Neighbouring points must differ, since a zero-length
    // segment has no direction.
    for (size_t i = 0; i + 1 < line.size(); ++i) {
        const Vec2 d = glm::normalize(line[i + 1] - line[i]);
        segNormals.push_back(Vec2(d.y, -d.x));
    }
    const float creaseCos = std::cos(glm::radians(creaseDegrees));
    std::vector<ProfilePoint> out;
    for (size_t i = 0; i < line.size(); ++i) {
        const bool hasPrev = i > 0, hasNext = i + 1 < line.size();
        if (hasPrev && hasNext && glm::dot(segNormals[i - 1], segNormals[i]) >= creaseCos) {
            out.push_back(
                {line[i].x, line[i].y, glm::normalize(segNormals[i - 1] + segNormals[i])});
            continue;
        }
        // A sharp corner is pushed twice at the same place, first with the normal of the segment
        // before and a break, then with that of the segment after. The line's first and last
        // points get one copy each. A cylinder's four outline points thus become six.
        if (hasPrev) out.push_back({line[i].x, line[i].y, segNormals[i - 1], hasNext});
        if (hasNext) out.push_back({line[i].x, line[i].y, segNormals[i]});
    }
    return out;
}

std::shared_ptr<Mesh> Lathe(const std::vector<ProfilePoint>& prof, int segments) {
    auto m = std::make_shared<Mesh>();
    // The last column repeats the first one's positions with u = 1 instead of 0, so the texture
    // does not run backwards across the seam.
    const int cols = segments + 1;
    for (size_t i = 0; i < prof.size(); ++i) {
        // v follows the point's index, not the distance along the outline. The division needs at
        // least two points.
        const float v = static_cast<float>(i) / static_cast<float>(prof.size() - 1);
        for (int s = 0; s <= segments; ++s) {
            const float a = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
            const Vec3 dir(std::sin(a), 0, std::cos(a));
            const ProfilePoint& p = prof[i];
            AddVertex(*m, dir * p.r + Vec3(0, p.y, 0),
                      glm::normalize(dir * p.normal.x + Vec3(0, p.normal.y, 0)),
                      {static_cast<float>(s) / static_cast<float>(segments), v});
        }
    }
    for (size_t i = 0; i + 1 < prof.size(); ++i) {
        if (prof[i].breakAfter) continue;
        for (int s = 0; s < segments; ++s) {
            const auto a = static_cast<std::uint32_t>(i * cols + s);
            const auto b = static_cast<std::uint32_t>((i + 1) * cols + s);
            // At a point on the axis (a pole, a cap's centre) one half of the
            // quad has no area: only the other half is drawn.
            if (prof[i].r > 0) m->indices.insert(m->indices.end(), {a, a + 1, b + 1});
            if (prof[i + 1].r > 0) m->indices.insert(m->indices.end(), {a, b + 1, b});
        }
    }
    return m;
}

// Points of a quarter or half circle for profiles, from angle a0 to a1
// (radians, 0 = straight down, pi = straight up) around (0, cy).
void Arc(std::vector<Vec2>& line, float radius, float cy, float a0, float a1, int steps) {
    for (int i = 0; i <= steps; ++i) {
        const float a = a0 + (a1 - a0) * static_cast<float>(i) / static_cast<float>(steps);
        line.push_back({radius * std::sin(a), cy - radius * std::cos(a)});
    }
}

// Positive when b points to the left of a, so a positive result at a polygon corner means a convex
// one in counter-clockwise order.
float Cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }

// Points on an edge count as inside: an ear whose diagonal touches a reflex
// corner would otherwise cover the notch beyond it.
bool InTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    // Another vertex at exactly the same position as a corner does not block the ear.
    if (p == a || p == b || p == c) return false;
    return Cross(b - a, p - a) >= 0 && Cross(c - b, p - b) >= 0 && Cross(a - c, p - c) >= 0;
}

// Ear clipping of a counter-clockwise simple polygon.
std::vector<std::uint32_t> Triangulate(const std::vector<Vec2>& poly) {
    std::vector<std::uint32_t> idx(poly.size()), out;
    for (size_t i = 0; i < poly.size(); ++i) idx[i] = static_cast<std::uint32_t>(i);
    size_t guard = 0;
    // Each pass clips one ear and starts again from the front, because the neighbours have
    // changed. A hexagon loses three ears and leaves a last triangle, four in all. A pass that
    // finds no ear ends the loop, and the triangles found so far are returned.
    while (idx.size() > 3 && guard++ < poly.size() * poly.size()) {
        bool clipped = false;
        for (size_t i = 0; i < idx.size(); ++i) {
            const auto ia = idx[(i + idx.size() - 1) % idx.size()], ib = idx[i],
                       ic = idx[(i + 1) % idx.size()];
            const Vec2 a = poly[ia], b = poly[ib], c = poly[ic];
            // Reflex corners and nearly straight ones cannot be ears. The limit is absolute and
            // compares with a product of two edge lengths, so very small polygons can fall under
            // it.
            if (Cross(b - a, c - b) <= 1e-9f) continue;
            bool empty = true;
            for (auto j : idx)
                if (j != ia && j != ib && j != ic && InTriangle(poly[j], a, b, c)) empty = false;
            if (!empty) continue;
            out.insert(out.end(), {ia, ib, ic});
            idx.erase(idx.begin() + static_cast<long>(i));
            clipped = true;
            break;
        }
        if (!clipped) break;
    }
    if (idx.size() == 3) out.insert(out.end(), {idx[0], idx[1], idx[2]});
    return out;
}

void AddCap(Mesh& m, const std::vector<Vec2>& poly, float z, Vec3 bmin, Vec3 size) {
    // The sign of z alone picks the side, so Prism needs a positive depth to get two caps facing
    // opposite ways.
    const bool front = z < 0;  // facing the camera (-z)
    const auto base = static_cast<std::uint32_t>(m.positions.size());
    // Caps get vertices of their own, which keeps the rim sharp against the walls. Their uvs span
    // the polygon's bounding box from 0 to 1.
    for (const Vec2& p : poly)
        AddVertex(m, {p.x, p.y, z}, {0, 0, front ? -1.0f : 1.0f},
                  {(p.x - bmin.x) / size.x, (p.y - bmin.y) / size.y});
    const auto tri = Triangulate(poly);
    for (size_t i = 0; i < tri.size(); i += 3) {
        // Counter-clockwise seen from -z is clockwise seen from +z.
        if (front)
            m.indices.insert(m.indices.end(),
                             {base + tri[i], base + tri[i + 2], base + tri[i + 1]});
        else
            m.indices.insert(m.indices.end(),
                             {base + tri[i], base + tri[i + 1], base + tri[i + 2]});
    }
}

}  // namespace

// Copies vertices and indices only: bounds, name and shadowProxy are left alone, so callers run
// Finish afterwards. The part needs a normal and a uv for each position and must not be the same
// mesh as the target, which grows while the part is read.
void Append(Mesh& into, const Mesh& part, Vec3 offset, Vec3 scale) {
    const auto base = static_cast<std::uint32_t>(into.positions.size());
    for (size_t i = 0; i < part.positions.size(); ++i)
        AddVertex(into, part.positions[i] * scale + offset, glm::normalize(part.normals[i] / scale),
                  part.uvs[i]);
    for (auto i : part.indices) into.indices.push_back(base + i);
}

std::shared_ptr<Mesh> Box(Vec3 size) {
    auto m = std::make_shared<Mesh>();
    const Vec3 h = size * 0.5f;
    const Vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (int a = 0; a < 3; ++a)
        for (float s : {1.0f, -1.0f}) {
            const Vec3 n = axes[a] * s;
            // u takes the sign of the face and v does not, so u cross v equals n on both sides and
            // one corner order winds correctly for all six faces.
            const Vec3 u = axes[(a + 1) % 3] * s, v = axes[(a + 2) % 3];
            const auto base = static_cast<std::uint32_t>(m->positions.size());
            const Vec2 corners[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
            for (const Vec2& c : corners)
                AddVertex(*m, (n + u * c.x + v * c.y) * h, n, c * 0.5f + 0.5f);
            AddQuad(*m, base, base + 1, base + 2, base + 3);
        }
    return Finish(m, "Box");
}

std::shared_ptr<Mesh> Quad(float size) {
    auto m = std::make_shared<Mesh>();
    const float h = size * 0.5f;
    // The corners go up first and then right, which is counter-clockwise seen from -z.
    AddVertex(*m, {-h, -h, 0}, {0, 0, -1}, {0, 0});
    AddVertex(*m, {-h, h, 0}, {0, 0, -1}, {0, 1});
    AddVertex(*m, {h, h, 0}, {0, 0, -1}, {1, 1});
    AddVertex(*m, {h, -h, 0}, {0, 0, -1}, {1, 0});
    AddQuad(*m, 0, 1, 2, 3);
    return Finish(m, "Quad");
}

std::shared_ptr<Mesh> Sphere(float radius, int segments, int rings) {
    std::vector<ProfilePoint> prof;
    for (int i = 0; i <= rings; ++i) {
        const float a = kPi * static_cast<float>(i) / static_cast<float>(rings);
        // On a sphere the normal is the direction from the centre, so the points are made here
        // without Profile. They run from the bottom pole to the top, as Lathe's winding needs.
        const Vec2 n(std::sin(a), -std::cos(a));
        prof.push_back({radius * n.x, radius * n.y, n});
    }
    auto m = Finish(Lathe(prof, segments), "Sphere");
    // Shadows of small round things look the same from far fewer triangles.
    if (segments > 8) m->shadowProxy = Sphere(radius, 8, 5);
    return m;
}

std::shared_ptr<Mesh> IcoSphere(float radius, int subdivisions) {
    // The golden ratio: the twelve corners of an icosahedron are the sign changes and rotations of
    // (0, 1, t).
    const float t = (1 + std::sqrt(5.0f)) / 2;
    std::vector<Vec3> dirs = {{-1, t, 0}, {1, t, 0}, {-1, -t, 0}, {1, -t, 0},
                              {0, -1, t}, {0, 1, t}, {0, -1, -t}, {0, 1, -t},
                              {t, 0, -1}, {t, 0, 1}, {-t, 0, -1}, {-t, 0, 1}};
    for (Vec3& d : dirs) d = glm::normalize(d);
    // Counter-clockwise seen from outside.
    std::vector<std::uint32_t> tris = {0, 11, 5, 0, 5,  1,  0,  1,  7,  0,  7, 10, 0, 10, 11,
                                       1, 5,  9, 5, 11, 4,  11, 10, 2,  10, 7, 6,  7, 1,  8,
                                       3, 9,  4, 3, 4,  2,  3,  2,  6,  3,  6, 8,  3, 8,  9,
                                       4, 9,  5, 2, 4,  11, 6,  2,  10, 8,  6, 7,  9, 8,  1};
    for (int s = 0; s < subdivisions; ++s) {
        std::map<std::pair<std::uint32_t, std::uint32_t>, std::uint32_t> middles;
        auto middle = [&](std::uint32_t a, std::uint32_t b) {
            // Two triangles share each edge but walk it in opposite directions. Ordering the pair
            // gives both the same key, so they share one middle vertex and no crack or duplicate
            // appears. The first pass adds 30 vertices to the 12, one per edge.
            const auto key = std::minmax(a, b);
            auto [it, fresh] = middles.try_emplace(key, static_cast<std::uint32_t>(dirs.size()));
            if (fresh) dirs.push_back(glm::normalize(dirs[a] + dirs[b]));
            return it->second;
        };
        std::vector<std::uint32_t> finer;
        for (size_t i = 0; i < tris.size(); i += 3) {
            const std::uint32_t a = tris[i], b = tris[i + 1], c = tris[i + 2];
            const std::uint32_t ab = middle(a, b), bc = middle(b, c), ca = middle(c, a);
            // Three corner triangles and the central one, each keeping the parent's winding.
            finer.insert(finer.end(), {a, ab, ca, b, bc, ab, c, ca, bc, ab, bc, ca});
        }
        tris = std::move(finer);
    }
    auto m = std::make_shared<Mesh>();
    for (const Vec3& d : dirs) {
        // Longitude and latitude are mapped to 0 to 1; the direction (1, 0, 0) gives (0.5, 0.5).
        const Vec2 uv(0.5f + std::atan2(d.z, d.x) / (2 * kPi), 0.5f + std::asin(d.y) / kPi);
        AddVertex(*m, d * radius, d, uv);
    }
    m->indices = std::move(tris);
    Finish(m, "IcoSphere");
    if (subdivisions > 0) m->shadowProxy = IcoSphere(radius, 0);
    return m;
}

std::shared_ptr<Mesh> Cylinder(float radius, float height, int segments) {
    // The outline runs from the centre of the base, up the wall, to the centre of the top. Both
    // corners turn by 90 degrees, past the crease of 30, so the caps stay flat and the rims sharp.
    const float h = height * 0.5f;
    return Finish(Lathe(Profile({{0, -h}, {radius, -h}, {radius, h}, {0, h}}, 30), segments),
                  "Cylinder");
}

std::shared_ptr<Mesh> Capsule(float radius, float height, int segments) {
    const float h = std::max(0.0f, height * 0.5f - radius);
    std::vector<Vec2> line;
    // With 16 segments each quarter circle has 4 steps of 22.5 degrees, below the crease of 45, so
    // the caps shade smoothly. The wall is the line between the end of the first arc and the start
    // of the second.
    const int steps = std::max(2, segments / 4);
    Arc(line, radius, -h, 0, kPi / 2, steps);
    Arc(line, radius, h, kPi / 2, kPi, steps);
    return Finish(Lathe(Profile(line, 45), segments), "Capsule");
}

std::shared_ptr<Mesh> Prism(const std::vector<Vec2>& poly, float depth, float creaseDegrees) {
    auto m = std::make_shared<Mesh>();
    const size_t n = poly.size();
    // The polygon must not be empty, as its first point seeds the box.
    Vec3 bmin(poly[0], 0), bmax(poly[0], 0);
    for (const Vec2& p : poly) {
        bmin = glm::min(bmin, Vec3(p, 0));
        bmax = glm::max(bmax, Vec3(p, 0));
    }
    // The cap uvs divide by this size, so it is kept above zero.
    const Vec3 size = glm::max(bmax - bmin, Vec3(1e-6f));
    std::vector<Vec2> edgeN(n);
    for (size_t i = 0; i < n; ++i) {
        const Vec2 d = glm::normalize(poly[(i + 1) % n] - poly[i]);
        edgeN[i] = Vec2(d.y, -d.x);
    }
    const float creaseCos = std::cos(glm::radians(creaseDegrees));
    const float h = depth * 0.5f;
    float run = 0;
    for (size_t i = 0; i < n; ++i) {
        const size_t j = (i + 1) % n;
        // Normal at one end of a wall. The start corner compares the edge with the one before it,
        // the end corner with the one after: for edge 3 of a square these are edges 2 and 0. At a
        // square's 90 degree corners the default crease keeps the edge's own normal.
        auto cornerNormal = [&](size_t v, size_t edge) {
            const size_t other = v == edge ? (edge + n - 1) % n : j;
            const bool smooth = glm::dot(edgeN[edge], edgeN[other]) >= creaseCos;
            return smooth ? glm::normalize(edgeN[edge] + edgeN[other]) : edgeN[edge];
        };
        const Vec2 ni = cornerNormal(i, i), nj = cornerNormal(j, i);
        const float len = glm::length(poly[j] - poly[i]);
        const auto base = static_cast<std::uint32_t>(m->positions.size());
        // Walls share no vertices, so each may have its own normals. Their uvs are in world units,
        // u being the distance around the outline so far and v the depth, unlike those of the
        // caps.
        AddVertex(*m, {poly[i], -h}, {ni, 0}, {run, 0});
        AddVertex(*m, {poly[j], -h}, {nj, 0}, {run + len, 0});
        AddVertex(*m, {poly[j], h}, {nj, 0}, {run + len, depth});
        AddVertex(*m, {poly[i], h}, {ni, 0}, {run, depth});
        AddQuad(*m, base, base + 1, base + 2, base + 3);
        run += len;
    }
    AddCap(*m, poly, -h, bmin, size);
    AddCap(*m, poly, h, bmin, size);
    return Finish(m, "Prism");
}

std::shared_ptr<Mesh> TrianglePrism(float side, float depth) {
    // Distance from centre to corner, about 0.577 for a side of 1. The origin is the centroid, so
    // the shape reaches 0.577 up but only 0.289 down.
    const float r = side / std::sqrt(3.0f);
    std::vector<Vec2> poly;
    for (int i = 0; i < 3; ++i) {
        const float a = kPi / 2 + 2 * kPi * static_cast<float>(i) / 3;
        poly.push_back({r * std::cos(a), r * std::sin(a)});
    }
    auto m = Prism(poly, depth);
    m->name = "TrianglePrism";
    return m;
}

std::shared_ptr<Mesh> HexagonPrism(float radius, float depth) {
    std::vector<Vec2> poly;
    for (int i = 0; i < 6; ++i) {
        // The first corner lies on +x, which puts flat edges at the top and bottom. Corners turn
        // by 60 degrees and so stay sharp.
        const float a = 2 * kPi * static_cast<float>(i) / 6;
        poly.push_back({radius * std::cos(a), radius * std::sin(a)});
    }
    auto m = Prism(poly, depth);
    m->name = "HexagonPrism";
    return m;
}

std::shared_ptr<Mesh> ArcPrism(float inner, float outer, float from, float sweep, float depth,
                               int segments) {
    // Clockwise from +y is counter-clockwise when the angle runs backwards.
    std::vector<Vec2> poly;
    auto at = [](float r, float deg) {
        return Vec2(r * std::sin(glm::radians(deg)), r * std::cos(glm::radians(deg)));
    };
    // The outer arc runs back from the end angle, then the inner arc runs forward, closing a
    // counter-clockwise loop. From 0 with a sweep of 90, it goes from (outer, 0) to (0, outer),
    // then from (0, inner) to (inner, 0). The inner radius must be above zero, or its points would
    // coincide.
    for (int i = 0; i <= segments; ++i)
        poly.push_back(
            at(outer, from + sweep - sweep * static_cast<float>(i) / static_cast<float>(segments)));
    for (int i = 0; i <= segments; ++i)
        poly.push_back(
            at(inner, from + sweep * static_cast<float>(i) / static_cast<float>(segments)));
    // Even a full turn bends by only 360 / segments at each step, so the extra 10 degrees keep the
    // curves smooth. With 16 segments the crease is 32.5 degrees, and the square ends stay sharp.
    auto m = Prism(poly, depth, 360.0f / static_cast<float>(segments) + 10);
    m->name = "ArcPrism";
    return m;
}

std::shared_ptr<Mesh> RoundedCorner(float size, float depth, int segments) {
    std::vector<Vec2> poly{{0, 0}, {size, 0}};
    // The arc's two ends are pushed as exact points, so the loop covers only what lies between
    // them. With size 1 and 2 segments, the one middle point is about (0.29, 0.29). The shape is
    // concave, and its origin is the square's corner, not the middle.
    for (int i = 1; i < segments; ++i) {
        const float a = kPi / 2 * static_cast<float>(i) / static_cast<float>(segments);
        poly.push_back({size - size * std::sin(a), size - size * std::cos(a)});
    }
    poly.push_back({0, size});
    auto m = Prism(poly, depth, 90.0f / static_cast<float>(segments) + 10);
    m->name = "RoundedCorner";
    return m;
}

std::shared_ptr<Mesh> Bowl(float radius, float thickness, int segments) {
    std::vector<Vec2> line;
    const int steps = std::max(4, segments / 3);
    const float inner = radius - thickness;
    Arc(line, radius, 0, 0, kPi / 2, steps);
    std::vector<Vec2> in;
    Arc(in, inner, 0, 0, kPi / 2, steps);
    // The inner arc is added backwards, from rim to bottom, so the outline continues over the rim
    // and its normals turn towards the axis. The thickness must be above zero and below the radius
    // to keep neighbouring points apart.
    for (auto it = in.rbegin(); it != in.rend(); ++it) line.push_back(*it);
    return Finish(Lathe(Profile(line, 40), segments), "Bowl");
}

std::shared_ptr<Mesh> Tube(float inner, float outer, float height, int segments) {
    const float h = height * 0.5f;
    // The first point is repeated at the end to close the outline. It goes down the inside and up
    // the outside, so the inner wall's normals face the axis.
    return Finish(Lathe(Profile({{inner, h}, {inner, -h}, {outer, -h}, {outer, h}, {inner, h}}, 30),
                        segments),
                  "Tube");
}

std::shared_ptr<Mesh> Cloud(int segments) {
    auto m = std::make_shared<Mesh>();
    const auto ball = Sphere(0.5f, segments, segments / 2 + 2);
    const struct {
        Vec3 at;
        // Scale of the ball, whose own radius is 0.5, so 1.0 gives a lump one unit wide.
        float r;
    } lumps[] = {{{0, 0.1f, 0}, 1.0f},         {{-0.6f, -0.05f, 0.05f}, 0.75f},
                 {{0.6f, 0, -0.05f}, 0.8f},    {{0.25f, 0.3f, 0.1f}, 0.7f},
                 {{-0.95f, -0.15f, 0}, 0.45f}, {{1.0f, -0.15f, 0}, 0.5f}};
    // Heights are squashed to 0.8. All lumps but the raised fourth one end between -0.3 and -0.35,
    // which makes the underside nearly level.
    for (const auto& l : lumps) Append(*m, *ball, l.at, Vec3(l.r, l.r * 0.8f, l.r));
    return Finish(m, "Cloud");
}

std::shared_ptr<Mesh> MapNode(float radius, float height, int segments) {
    // The bevel takes at most half the height, so some upright wall remains. Radius 1 and height
    // 0.3 give 0.15. It turns by 45 degrees at either edge, past the crease of 30, and keeps hard
    // edges.
    const float b = std::min(radius * 0.15f, height * 0.5f);
    return Finish(
        Lathe(Profile({{0, -height}, {radius, -height}, {radius, -b}, {radius - b, 0}, {0, 0}}, 30),
              segments),
        "MapNode");
}

std::shared_ptr<Mesh> MapConnector(float length, float width, float height) {
    // The bar is shortened by one width because each end cap adds half of it back. For length 2
    // and width 0.3 the bar is 1.7 long, the caps are centred at 0.85 and -0.85, and the ends
    // reach 1 and -1. The length must exceed the width.
    auto m = Box({width, length - width, height});
    const auto cap = Cylinder(width * 0.5f, height, 12);
    auto turned = std::make_shared<Mesh>(*cap);
    // The caps stand about z like the bar's depth.
    for (auto* arr : {&turned->positions, &turned->normals})
        for (Vec3& p : *arr) p = Vec3(p.x, p.z, p.y);
    // Swapping y and z mirrors the cap and so reverses its winding; exchanging two indices per
    // triangle turns it outwards again.
    for (size_t i = 0; i < turned->indices.size(); i += 3)
        std::swap(turned->indices[i + 1], turned->indices[i + 2]);
    Append(*m, *turned, {0, (length - width) * 0.5f, 0});
    Append(*m, *turned, {0, -(length - width) * 0.5f, 0});
    // Box set a name and bounds for the bar alone, so both are set again here.
    return Finish(m, "MapConnector");
}

}  // namespace engine::meshes
