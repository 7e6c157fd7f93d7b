// Discontinuity removal, one pass.
#include "cleanup/discontinuity_removal.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>

#include "mesh/geometry_arena.h"

namespace solimbra {
namespace {

double length(const Vec3d& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }
double dot(const Vec3d& a, const Vec3d& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// The double rounded to single precision. Finite values beyond float's range would make the
// conversion undefined; they are clamped first to a value that rounds to the same side of [0, 1].
float roundToSingle(double value) {
    if (value > 2.0) value = 2.0;
    if (value < -2.0) value = -2.0;
    return static_cast<float>(value);
}

bool isCorner(const std::vector<MeshVertex*>& corners, const MeshVertex* vertex) {
    return std::find(corners.begin(), corners.end(), vertex) != corners.end();
}

// The first vertex of the mesh that lies on the edge cur-next of P and may be inserted there.
// `rebuilt` holds the corners of P's replacement so far, with those inserted in this pass.
MeshVertex* vertexOnEdge(const PolygonMesh& mesh, const MeshPolygon& p,
                         const std::vector<MeshVertex*>& rebuilt, const MeshVertex* cur,
                         const MeshVertex* next) {
    for (MeshVertex* v : mesh.vertices) {
        if (v == cur || v == next) continue;
        if (nearlyEqual(v->position, cur->position, kCoincidenceTolerance)) continue;
        if (nearlyEqual(v->position, next->position, kCoincidenceTolerance)) continue;
        if (!(pointSegmentDistance(v->position, cur->position, next->position) <=
              kOnEdgeTolerance)) {
            continue;
        }
        // A corner already: inserting it again would make the polygon pass through it twice.
        if (isCorner(p.vertices, v) || isCorner(rebuilt, v)) continue;
        return v;
    }
    return nullptr;
}

}  // namespace

double pointSegmentDistance(const Vec3d& p, const Vec3d& a, const Vec3d& b) {
    const Vec3d d = subtract(b, a);
    const double squaredLength = dot(d, d);
    if (squaredLength == 0.0) return length(subtract(p, a));
    const float t = roundToSingle(dot(subtract(p, a), d) / squaredLength);
    if (t < 0.0f) return length(subtract(p, a));
    if (t > 1.0f) return length(subtract(p, b));
    return length(subtract(p, add(a, scaled(d, static_cast<double>(t)))));
}

int removeDiscontinuities(PolygonMesh& mesh) {
    int inserted = 0;
    std::vector<MeshPolygon*> rebuiltPolygons;
    rebuiltPolygons.reserve(mesh.polygons.size());
    for (const MeshPolygon* p : mesh.polygons) {
        MeshPolygon* r = newPolygon();
        const std::size_t n = p->vertices.size();
        for (std::size_t k = 0; k < n; ++k) {
            MeshVertex* cur = p->vertices[k];
            const MeshVertex* next = p->vertices[(k + 1) % n];
            r->vertices.push_back(cur);
            if (MeshVertex* v = vertexOnEdge(mesh, *p, r->vertices, cur, next)) {
                r->vertices.push_back(v);
                ++inserted;
            }
        }
        rebuiltPolygons.push_back(r);
    }
    mesh.polygons = std::move(rebuiltPolygons);
    return inserted;
}

}  // namespace solimbra
