// Normals and copies of single polygons.
#include <cmath>

#include "mesh/geometry_arena.h"
#include "mesh/mesh_model.h"

namespace solimbra {

// Length substituted for an exactly zero Newell vector, so that the division yields zero.
constexpr double kNewellZeroLength = 1e-6;

Vec3d newellNormal(const MeshPolygon& polygon) {
    Vec3d n;
    const std::size_t k = polygon.vertices.size();
    for (std::size_t i = 0; i < k; ++i) {
        const Vec3d& q = polygon.vertices[i]->position;
        const Vec3d& r = polygon.vertices[(i + 1) % k]->position;
        n.x += (q.y - r.y) * (q.z + r.z);
        n.y += (q.z - r.z) * (q.x + r.x);
        n.z += (q.x - r.x) * (q.y + r.y);
    }
    double length = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
    if (length == 0.0) length = kNewellZeroLength;
    return {n.x / length, n.y / length, n.z / length};
}

Vec3d faceNormal(const MeshPolygon& polygon) {
    const Vec3d& p0 = polygon.vertices[0]->position;
    const Vec3d& p1 = polygon.vertices[1]->position;
    const Vec3d& p2 = polygon.vertices[2]->position;
    return cross(subtract(p1, p0), subtract(p2, p0));
}

void setFaceNormal(MeshPolygon& polygon) {
    // A polygon of fewer than three corners has no face; it keeps a zero normal.
    const Vec3d n = polygon.vertices.size() >= 3 ? faceNormal(polygon) : Vec3d{};
    polygon.normal = n;
    for (MeshVertex* corner : polygon.vertices) corner->normal = n;
}

MeshPolygon* copyPolygon(const MeshPolygon& polygon) {
    MeshPolygon* copy = newPolygon();
    copy->vertices = polygon.vertices;
    return copy;
}

}  // namespace solimbra
