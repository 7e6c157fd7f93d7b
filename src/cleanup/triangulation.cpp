// The triangulation pass: each polygon is projected to the coordinate plane that its normal faces
// most, ear-clipped there, and its triangles are rebuilt from the mesh's vertex records.
#include "cleanup/triangulation.h"

#include <cstddef>
#include <utility>

#include "cleanup/ear_clipping.h"
#include "mesh/geometry_arena.h"

namespace solimbra {
namespace {

double magnitude(double value) { return value < 0.0 ? -value : value; }

// Which coordinate the projection drops: the one of the normal's largest component; on ties x
// wins over y and z, and y over z.
enum class DroppedAxis { X, Y, Z };

DroppedAxis droppedAxis(const Vec3d& normal) {
    const double ax = magnitude(normal.x), ay = magnitude(normal.y), az = magnitude(normal.z);
    if (ay <= ax && az <= ax) return DroppedAxis::X;
    if (ax <= ay && az <= ay) return DroppedAxis::Y;
    return DroppedAxis::Z;
}

// The polygon's corners in the projection, each with its vertex's index, into `contour`.
void projectContour(const MeshPolygon& polygon, Contour& contour) {
    const DroppedAxis dropped = droppedAxis(newellNormal(polygon));
    contour.clear();
    contour.reserve(polygon.vertices.size());
    for (const MeshVertex* corner : polygon.vertices) {
        const Vec3d& p = corner->position;
        switch (dropped) {
            case DroppedAxis::X: contour.push_back({p.z, p.y, corner->index}); break;
            case DroppedAxis::Y: contour.push_back({p.x, p.z, corner->index}); break;
            case DroppedAxis::Z: contour.push_back({p.x, p.y, corner->index}); break;
        }
    }
}

MeshVertex* vertexAt(const PolygonMesh& mesh, int32_t index) {
    if (index < 0 || static_cast<std::size_t>(index) >= mesh.vertices.size()) return nullptr;
    return mesh.vertices[static_cast<std::size_t>(index)];
}

// Appends the triangles to `out` as new polygons. Each triangle's entries are taken in reverse,
// which restores the rotational order of the polygon they came from.
void appendTriangles(const PolygonMesh& mesh, const Contour& triangles,
                     std::vector<MeshPolygon*>& out) {
    for (std::size_t t = 0; t + 2 < triangles.size(); t += 3) {
        MeshVertex* a = vertexAt(mesh, triangles[t + 2].vertexIndex);
        MeshVertex* b = vertexAt(mesh, triangles[t + 1].vertexIndex);
        MeshVertex* c = vertexAt(mesh, triangles[t].vertexIndex);
        if (!a || !b || !c) continue;
        MeshPolygon* triangle = newPolygon();
        triangle->vertices = {a, b, c};
        out.push_back(triangle);
    }
}

}  // namespace

void triangulatePolygons(PolygonMesh& mesh) {
    std::vector<MeshPolygon*> result;
    result.reserve(mesh.polygons.size());
    Contour contour, triangles;  // scratch, reused from polygon to polygon
    for (MeshPolygon* polygon : mesh.polygons) {
        if (polygon->vertices.size() == 3) {
            result.push_back(polygon);
            continue;
        }
        projectContour(*polygon, contour);
        triangles.clear();
        triangulateWholeContour(contour, triangles);
        appendTriangles(mesh, triangles, result);
    }
    mesh.polygons = std::move(result);
}

}  // namespace solimbra
