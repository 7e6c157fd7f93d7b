#pragma once
// The polygon mesh: the one double-precision surface representation of all geometry code.
//
// A PolygonMesh is two ordered lists of references: its polygons, and the vertex records their
// corners are made from. Records are shared: one vertex is a corner of every polygon of the mesh
// that meets there, and the piece meshes of a Boolean operation share records with the operands and
// with the result. Lists never own records; records live in the geometry arena (geometry_arena.h)
// until the next computation begins.
//
// Invariants the passes rely on:
// - orientation: corners run so that faceNormal and newellNormal point out of the solid;
// - numbering: after import, compactVertices and cloneMesh, a vertex's `index` is its position in
//   its mesh's vertex list (triangulation and cloneMesh look vertices up by it);
// - reference counts: exact after import and compactVertices; export treats refCount > 0 as used.

#include <cstdint>
#include <vector>

#include "mesh/vec3d.h"

namespace solimbra {

struct MeshVertex {
    int32_t index = 0;     // position in the vertex list of its mesh
    int32_t refCount = 0;  // polygon corners of that mesh that use this vertex
    Vec3d position;        // world space from import on
    Vec3d normal;          // handed to the renderable mesh by export
    double u = 0.0;
    double v = 0.0;
};

struct MeshPolygon {
    Vec3d normal;                       // written only by setFaceNormal; read by no decision
    std::vector<MeshVertex*> vertices;  // the corners, in outward winding
};

struct PolygonMesh {
    std::vector<MeshPolygon*> polygons;
    std::vector<MeshVertex*> vertices;
};

// Unit normal by Newell's method; zero for fewer than three corners or collinear corners.
Vec3d newellNormal(const MeshPolygon& polygon);
// (p1 - p0) x (p2 - p0) of the first three corners, not normalised. Needs three corners.
Vec3d faceNormal(const MeshPolygon& polygon);
// Writes faceNormal into the polygon's normal and into the normal of each of its corners.
void setFaceNormal(MeshPolygon& polygon);
// New polygon (from the arena) with the same corner references and a zero normal.
MeshPolygon* copyPolygon(const MeshPolygon& polygon);

// Recounts references, drops unreferenced vertices from the list and renumbers the rest 0, 1, ...
void compactVertices(PolygonMesh& mesh);
// Makes target's lists equal to source's (references shared).
void assignMesh(PolygonMesh& target, const PolygonMesh& source);
// Deep copy into new records; the source must satisfy the numbering invariant. A corner whose
// vertex is not in the source's list (index out of range or not the listed record) is copied as a
// new vertex of its own, so that the clone never refers to a record of the source.
PolygonMesh* cloneMesh(const PolygonMesh& mesh);

}  // namespace solimbra
