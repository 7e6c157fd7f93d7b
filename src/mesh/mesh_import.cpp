#include "mesh/mesh_import.h"

#include <cstddef>
#include <utility>

#include "mesh/geometry_arena.h"

namespace solimbra {
namespace {

uint32_t readIndex(const RenderMeshView& source, std::size_t position) {
    if (source.indices32) return static_cast<const uint32_t*>(source.indices)[position];
    return static_cast<const uint16_t*>(source.indices)[position];
}

// Where the world places a renderable vertex: in double, unless single precision cannot hold it.
Vec3d placedVertex(const OperandWorld& world, const RenderVertex& r) {
    const Vec3f p = transformPoint(world.world, Vec3f{r.position[0], r.position[1], r.position[2]});
    if (!isFinite(p)) return {p.x, p.y, p.z};
    return transformInDouble(world.exact.m, {r.position[0], r.position[1], r.position[2]});
}

}  // namespace

PolygonMesh* importMesh(const RenderMeshView& source, const OperandWorld& world,
                        const ComputedPositions* computed) {
    PolygonMesh* mesh = newMesh();
    const uint32_t vertexCount = source.vertices ? source.vertexCount : 0;
    const std::vector<Vec3d> placed =
        computed ? placedPositions(*computed, world, vertexCount) : std::vector<Vec3d>{};
    mesh->vertices.reserve(vertexCount);
    for (uint32_t i = 0; i < vertexCount; ++i) {
        const RenderVertex& r = source.vertices[i];
        MeshVertex* vertex = newVertex();
        vertex->index = static_cast<int32_t>(i);
        if (placed.empty()) {
            vertex->position = placedVertex(world, r);
        } else {
            vertex->position = placed[i];
        }
        vertex->u = r.u;
        vertex->v = r.v;
        mesh->vertices.push_back(vertex);
    }
    if (!source.indices || source.faceCount == 0) return mesh;

    const bool mirrored = linearDeterminant(world.world) < 0.0;
    mesh->polygons.reserve(source.faceCount);
    for (uint32_t f = 0; f < source.faceCount; ++f) {
        uint32_t corners[3] = {readIndex(source, 3u * f), readIndex(source, 3u * f + 1),
                               readIndex(source, 3u * f + 2)};
        if (corners[0] >= vertexCount || corners[1] >= vertexCount || corners[2] >= vertexCount) {
            continue;
        }
        if (mirrored) std::swap(corners[0], corners[2]);
        MeshPolygon* polygon = newPolygon();
        polygon->vertices.reserve(3);
        for (uint32_t i : corners) {
            MeshVertex* vertex = mesh->vertices[i];
            polygon->vertices.push_back(vertex);
            ++vertex->refCount;
        }
        mesh->polygons.push_back(polygon);
    }
    return mesh;
}

void importObjectA(CsgWorkspace& workspace, const RenderMeshView* source, const OperandWorld& world,
                   const ComputedPositions* computed) {
    workspace.operandAWorld = world.world;
    workspace.meshA = source ? importMesh(*source, world, computed) : newMesh();
}

void importObjectB(CsgWorkspace& workspace, const RenderMeshView* source,
                   const OperandWorld& world) {
    workspace.meshB = source ? importMesh(*source, world) : newMesh();
}

}  // namespace solimbra
