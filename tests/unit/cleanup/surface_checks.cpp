#include "cleanup/surface_checks.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "cli/mesh_statistics.h"
#include "mesh/mesh_measures.h"

namespace solimbra::test {
namespace {

// The mesh as export writes it: float positions, every polygon a fan of triangles from its first
// corner, vertices numbered by record. Every listed vertex is written, used or not, so that the
// closedness test, whose tolerance follows the largest coordinate, judges a mesh before and after
// a pass (which changes no vertex list) alike.
cli::OutputMesh exported(const PolygonMesh& mesh) {
    cli::OutputMesh out;
    std::map<const MeshVertex*, uint32_t> numbers;
    auto number = [&](const MeshVertex* v) {
        const auto [at, added] = numbers.emplace(v, static_cast<uint32_t>(out.positions.size()));
        if (added) {
            out.positions.push_back({static_cast<float>(v->position.x),
                                     static_cast<float>(v->position.y),
                                     static_cast<float>(v->position.z)});
            out.texCoords.push_back({static_cast<float>(v->u), static_cast<float>(v->v)});
        }
        return at->second;
    };
    for (const MeshVertex* v : mesh.vertices) number(v);
    for (const MeshPolygon* polygon : mesh.polygons) {
        const auto& c = polygon->vertices;
        for (std::size_t i = 1; i + 1 < c.size(); ++i)
            out.triangles.push_back({number(c[0]), number(c[i]), number(c[i + 1])});
    }
    return out;
}

double length(const Vec3d& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

// Twice the polygon's vector area (Newell), its corners taken relative to the first.
Vec3d doubledAreaVector(const MeshPolygon& polygon) {
    Vec3d n;
    const std::size_t count = polygon.vertices.size();
    if (count == 0) return n;
    const Vec3d& origin = polygon.vertices.front()->position;
    for (std::size_t i = 0; i < count; ++i) {
        const Vec3d q = subtract(polygon.vertices[i]->position, origin);
        const Vec3d r = subtract(polygon.vertices[(i + 1) % count]->position, origin);
        n = add(n, cross(q, r));
    }
    return n;
}

}  // namespace

bool isZeroArea(const MeshPolygon& polygon) {
    if (polygon.vertices.size() < 3) return true;
    Vec3d lo = polygon.vertices.front()->position, hi = lo;
    double largest = 0.0;
    for (const MeshVertex* corner : polygon.vertices) {
        const Vec3d& p = corner->position;
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
        largest = std::max({largest, std::fabs(p.x), std::fabs(p.y), std::fabs(p.z)});
    }
    const double extent = std::max({hi.x - lo.x, hi.y - lo.y, hi.z - lo.z});
    return !(length(doubledAreaVector(polygon)) > 1e-14 * largest * extent);
}

double magnitude(const PolygonMesh& mesh) {
    double m = 0.0;
    for (const MeshPolygon* polygon : mesh.polygons) {
        for (const MeshVertex* v : polygon->vertices) {
            m = std::max(
                {m, std::fabs(v->position.x), std::fabs(v->position.y), std::fabs(v->position.z)});
        }
    }
    return m;
}

SurfaceSummary summarize(const PolygonMesh& mesh) {
    SurfaceSummary s;
    s.polygons = mesh.polygons.size();
    for (const MeshPolygon* polygon : mesh.polygons) {
        if (polygon->vertices.size() >= 3) s.triangles += polygon->vertices.size() - 2;
        if (isZeroArea(*polygon)) ++s.flatPolygons;
        const Vec3d n = doubledAreaVector(*polygon);
        s.area += 0.5 * length(n);
    }
    s.volume = enclosedVolume(mesh);
    s.closed = cli::measureMesh(exported(mesh)).closed;
    return s;
}

}  // namespace solimbra::test
