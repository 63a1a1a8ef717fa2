#pragma once
// Meshes generated in code. Every mesh is centred on its origin unless said
// otherwise; prisms are extruded along z (the maze's depth axis) and solids
// of revolution turn about y. Sizes are world units; segment counts trade
// smoothness for triangles (the software renderer feels every one).
#include <memory>
#include <vector>

#include "engine/scene/Mesh.h"

namespace engine::meshes {

std::shared_ptr<Mesh> Box(Vec3 size = Vec3(1));
// A flat square in the xy plane facing -z (towards the camera).
std::shared_ptr<Mesh> Quad(float size = 1);
std::shared_ptr<Mesh> Sphere(float radius = 0.5f, int segments = 16, int rings = 10);
// A geodesic sphere: the icosahedron with each triangle cut into four,
// subdivisions times (20, 80, 320 triangles). Evenly spread vertices make it
// rounder than a latitude sphere of as many triangles. Its shadow stand-in
// is the bare icosahedron.
std::shared_ptr<Mesh> IcoSphere(float radius = 0.5f, int subdivisions = 1);
std::shared_ptr<Mesh> Cylinder(float radius = 0.5f, float height = 1, int segments = 24);
// Total height includes both caps.
std::shared_ptr<Mesh> Capsule(float radius = 0.5f, float height = 2, int segments = 16);
// Any simple polygon (xy, counter-clockwise) extruded from z = -depth/2 to
// +depth/2; edges meeting at less than creaseDegrees are shaded smooth.
std::shared_ptr<Mesh> Prism(const std::vector<Vec2>& polygon, float depth,
                            float creaseDegrees = 30);
// Equilateral triangle of the given side, one vertex up.
std::shared_ptr<Mesh> TrianglePrism(float side = 1, float depth = 1);
// Regular hexagon with the given corner radius, flat top.
std::shared_ptr<Mesh> HexagonPrism(float radius = 0.5f, float depth = 1);
// Ring sector between two radii; angles clockwise from +y as the maze measures them.
std::shared_ptr<Mesh> ArcPrism(float innerRadius, float outerRadius, float fromDegrees,
                               float sweepDegrees, float depth, int segments = 16);
// Fills the inside of a square corner: the unit square [0,size]² minus the
// quarter disc of radius size centred at (size, size).
std::shared_ptr<Mesh> RoundedCorner(float size = 1, float depth = 1, int segments = 8);
// Open half-sphere shell, opening up, rim at y = 0.
std::shared_ptr<Mesh> Bowl(float radius = 1, float thickness = 0.1f, int segments = 24);
// Hollow cylinder about y.
std::shared_ptr<Mesh> Tube(float innerRadius = 0.4f, float outerRadius = 0.5f, float height = 1,
                           int segments = 24);
// A soft lump of overlapping spheres, about 2 x 1 x 1, flat-ish bottom.
std::shared_ptr<Mesh> Cloud(int segments = 12);
// A level node of the map: a bevelled round pad about y, top at y = 0.
std::shared_ptr<Mesh> MapNode(float radius = 1, float height = 0.3f, int segments = 24);
// A connector between two map nodes: a flat bar along y with round ends.
std::shared_ptr<Mesh> MapConnector(float length = 2, float width = 0.3f, float height = 0.1f);

// Appends one mesh to another, moved by offset and scaled.
void Append(Mesh& into, const Mesh& part, Vec3 offset, Vec3 scale = Vec3(1));

}  // namespace engine::meshes
