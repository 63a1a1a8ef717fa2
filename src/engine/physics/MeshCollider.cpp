/*
 * Builds an empty shape, a convex hull or a triangle mesh, depending on what the mesh holds and on
 * the convex flag. The scale is baked into the points.
 */
#include "engine/physics/MeshCollider.h"

#include <btBulletCollisionCommon.h>

#include "engine/physics/BulletMath.h"

namespace engine {

namespace {
// As the first base it is constructed before the Bullet shape that reads the triangles, and
// destroyed after it.
struct TriangleData {
    std::unique_ptr<btTriangleMesh> triangles;
};

// A triangle-mesh shape that owns its triangles (base-from-member order).
class OwnedMeshShape : private TriangleData, public btBvhTriangleMeshShape {
public:
    explicit OwnedMeshShape(std::unique_ptr<btTriangleMesh> t)
        : TriangleData{std::move(t)}, btBvhTriangleMeshShape(triangles.get(), true) {}
};

std::unique_ptr<btCollisionShape> ConvexHull(const Mesh& mesh, const Vec3& scale) {
    auto hull = std::make_unique<btConvexHullShape>();
    // Passing false skips updating the bounds for each point, so recalcLocalAabb must follow the
    // loop.
    for (const Vec3& p : mesh.positions) hull->addPoint(bt::ToBt(p * scale), false);
    hull->recalcLocalAabb();
    return hull;
}

std::unique_ptr<btCollisionShape> Triangles(const Mesh& mesh, const Vec3& scale) {
    auto triangles = std::make_unique<btTriangleMesh>();
    // An incomplete last triangle is dropped: 7 indices give two triangles.
    for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3)
        triangles->addTriangle(bt::ToBt(mesh.positions[mesh.indices[i]] * scale),
                               bt::ToBt(mesh.positions[mesh.indices[i + 1]] * scale),
                               bt::ToBt(mesh.positions[mesh.indices[i + 2]] * scale));
    return std::make_unique<OwnedMeshShape>(std::move(triangles));
}
}  // namespace

Collider::Shape MeshCollider::CreateShape(const Vec3& worldScale) const {
    if (!mesh || mesh->positions.empty()) return {std::make_unique<btEmptyShape>(), Vec3(0)};
    // Fewer than three indices make no triangle, so the points form a hull even when convex is
    // false.
    if (convex || mesh->indices.size() < 3) return {ConvexHull(*mesh, worldScale), Vec3(0)};
    return {Triangles(*mesh, worldScale), Vec3(0)};
}

}  // namespace engine
