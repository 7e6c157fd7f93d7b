#include "mesh/mesh_import.h"

#include <cmath>
#include <cstddef>
#include <utility>

#include "mesh/geometry_arena.h"

namespace solimbra {
namespace {

uint32_t readIndex(const RenderMeshView& source, std::size_t position) {
    if (source.indices32) return static_cast<const uint32_t*>(source.indices)[position];
    return static_cast<const uint16_t*>(source.indices)[position];
}

// How far from the origin a corner placed in double still lies within the in-plane tolerance of
// where its placement puts it: beyond 2^40 (about 1.1e12) one unit in the last place of a double
// is 2.4e-4, more than the tolerance. There the double product is rounding too, but rounding fine
// enough to keep a solid that is thinner or narrower than it (a cylinder 1e-43 thick, or 300
// wide and 1e16 long) a noisy solid rather than a flat one, on which the classification tree's
// cuts never end. So an operand reaching beyond it keeps the float product, whose coarser
// rounding flattens such a solid into the empty one, as import always did.
constexpr double doublePlacementReach = 0x1p40;

// The vertices of `source` placed by `world`: the double products, or, for an operand that single
// precision cannot hold or that reaches beyond doublePlacementReach, the float ones throughout.
std::vector<Vec3d> placedVertices(const RenderMeshView& source, uint32_t count,
                                  const OperandWorld& world) {
    std::vector<Vec3d> placed;
    placed.reserve(count);
    bool inReach = true;
    for (uint32_t i = 0; i < count; ++i) {
        const float* q = source.vertices[i].position;
        const Vec3d p = transformInDouble(world.exact.m, {q[0], q[1], q[2]});
        // A corner that is not finite lies nowhere (its faces are dropped) and reaches nowhere.
        const bool far =
            !(std::fabs(p.x) <= doublePlacementReach && std::fabs(p.y) <= doublePlacementReach &&
              std::fabs(p.z) <= doublePlacementReach);
        if (far && isFinite(p)) inReach = false;
        placed.push_back(p);
    }
    for (uint32_t i = 0; i < count; ++i) {
        const float* q = source.vertices[i].position;
        const Vec3f p = transformPoint(world.world, Vec3f{q[0], q[1], q[2]});
        if (!inReach || !isFinite(p)) placed[i] = {p.x, p.y, p.z};
    }
    return placed;
}

}  // namespace

PolygonMesh* importMesh(const RenderMeshView& source, const OperandWorld& world,
                        const ComputedPositions* computed) {
    PolygonMesh* mesh = newMesh();
    const uint32_t vertexCount = source.vertices ? source.vertexCount : 0;
    std::vector<Vec3d> placed =
        computed ? placedPositions(*computed, world, vertexCount) : std::vector<Vec3d>{};
    if (placed.empty() && vertexCount > 0) placed = placedVertices(source, vertexCount, world);
    mesh->vertices.reserve(vertexCount);
    for (uint32_t i = 0; i < vertexCount; ++i) {
        const RenderVertex& r = source.vertices[i];
        MeshVertex* vertex = newVertex();
        vertex->index = static_cast<int32_t>(i);
        vertex->position = placed[i];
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
