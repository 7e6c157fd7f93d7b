// Whole-mesh helpers: vertex compaction and the shallow and deep copies.
#include <cstddef>

#include "mesh/geometry_arena.h"
#include "mesh/mesh_model.h"

namespace solimbra {

// Recounts refCount from the polygon corners, then closes the vertex list up in place, keeping its
// order and renumbering index to match the new positions. With counts 2, 0, 1 the third vertex
// moves to slot 1 and gets index 1. Dropped vertices only leave the list; nothing here releases
// them.
void compactVertices(PolygonMesh& mesh) {
    for (MeshVertex* vertex : mesh.vertices) vertex->refCount = 0;
    for (const MeshPolygon* polygon : mesh.polygons) {
        for (MeshVertex* corner : polygon->vertices) ++corner->refCount;
    }
    std::size_t kept = 0;
    // Writing into the list being walked works because kept never passes the read position. The
    // resize has to wait until the loop is done.
    for (MeshVertex* vertex : mesh.vertices) {
        if (vertex->refCount == 0) continue;
        vertex->index = static_cast<int32_t>(kept);
        mesh.vertices[kept++] = vertex;
    }
    mesh.vertices.resize(kept);
}

// Copies the lists of pointers, so both meshes then share the same polygons and vertices, and a
// change to a vertex through one shows in the other.
void assignMesh(PolygonMesh& target, const PolygonMesh& source) {
    if (&target == &source) return;
    target.polygons = source.polygons;
    target.vertices = source.vertices;
}

PolygonMesh* cloneMesh(const PolygonMesh& mesh) {
    PolygonMesh* clone = newMesh();
    clone->vertices.reserve(mesh.vertices.size());
    for (const MeshVertex* vertex : mesh.vertices) {
        MeshVertex* copy = newVertex();
        *copy = *vertex;
        clone->vertices.push_back(copy);
    }
    clone->polygons.reserve(mesh.polygons.size());
    for (const MeshPolygon* polygon : mesh.polygons) {
        MeshPolygon* copy = newPolygon();
        copy->vertices.reserve(polygon->vertices.size());
        for (const MeshVertex* corner : polygon->vertices) {
            // The index is used only if the list really holds this corner at that position. A
            // corner outside the list gets its own copy for each use, which is not added to the
            // clone's vertex list.
            const int32_t i = corner->index;
            const bool listed = i >= 0 && static_cast<std::size_t>(i) < mesh.vertices.size() &&
                                mesh.vertices[static_cast<std::size_t>(i)] == corner;
            if (listed) {
                copy->vertices.push_back(clone->vertices[static_cast<std::size_t>(i)]);
            } else {
                MeshVertex* stray = newVertex();
                *stray = *corner;
                copy->vertices.push_back(stray);
            }
        }
        clone->polygons.push_back(copy);
    }
    return clone;
}

}  // namespace solimbra
