#include "mesh/mesh_import.h"

#include <algorithm>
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
// where its placement puts it: beyond 2^36 (about 6.9e10) one unit in the last place of a double
// is 1.5e-5, more than the tolerance. There the double product is rounding too, but rounding fine
// enough to keep a solid that is thinner or narrower than it (a cylinder 1e-43 thick, or 300
// wide and 1e16 long) a noisy solid rather than a flat one, on which the classification tree's
// cuts never end. So such an operand keeps the float product, whose coarser rounding flattens it
// into the empty one, as import always did.
constexpr double doublePlacementReach = 0x1p36;

// A finite position beyond doublePlacementReach. A corner that is not finite lies nowhere (its
// faces are dropped) and reaches nowhere.
bool beyondReach(const Vec3d& p) {
    const bool far =
        !(std::fabs(p.x) <= doublePlacementReach && std::fabs(p.y) <= doublePlacementReach &&
          std::fabs(p.z) <= doublePlacementReach);
    return far && isFinite(p);
}

std::vector<Vec3d> doubleProducts(const RenderMeshView& source, uint32_t count,
                                  const OperandWorld& world) {
    std::vector<Vec3d> placed;
    placed.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        const float* q = source.vertices[i].position;
        placed.push_back(transformInDouble(world.exact.m, {q[0], q[1], q[2]}));
    }
    return placed;
}

// The vertices of `source` placed by `world`: the double products, or the float ones throughout
// when `precision` asks for them or the operand reaches beyond doublePlacementReach; a vertex
// that single precision cannot hold keeps the float product's non-finite position either way.
std::vector<Vec3d> placedVertices(const RenderMeshView& source, uint32_t count,
                                  const OperandWorld& world, PlacementPrecision precision) {
    std::vector<Vec3d> placed = doubleProducts(source, count, world);
    const bool inFloat = precision == PlacementPrecision::Float ||
                         std::any_of(placed.begin(), placed.end(), beyondReach);
    for (uint32_t i = 0; i < count; ++i) {
        const float* q = source.vertices[i].position;
        const Vec3f p = transformPoint(world.world, Vec3f{q[0], q[1], q[2]});
        if (inFloat || !isFinite(p)) placed[i] = {p.x, p.y, p.z};
    }
    return placed;
}

// Where import puts the vertices: at the positions they were computed at where those fit,
// otherwise placed (placedVertices).
std::vector<Vec3d> importedPositions(const RenderMeshView& source, uint32_t count,
                                     const OperandWorld& world, const ComputedPositions* computed,
                                     PlacementPrecision precision) {
    std::vector<Vec3d> placed =
        computed ? placedPositions(*computed, world, count) : std::vector<Vec3d>{};
    if (placed.empty() && count > 0) placed = placedVertices(source, count, world, precision);
    return placed;
}

uint32_t vertexCountOf(const RenderMeshView& source) {
    return source.vertices ? source.vertexCount : 0;
}

}  // namespace

bool reachesBeyondDoublePlacement(const RenderMeshView* source, const OperandWorld& world,
                                  const ComputedPositions* computed) {
    if (!source) return false;
    const uint32_t count = vertexCountOf(*source);
    std::vector<Vec3d> positions =
        computed ? placedPositions(*computed, world, count) : std::vector<Vec3d>{};
    if (positions.empty()) positions = doubleProducts(*source, count, world);
    return std::any_of(positions.begin(), positions.end(), beyondReach);
}

PolygonMesh* importMesh(const RenderMeshView& source, const OperandWorld& world,
                        const ComputedPositions* computed, PlacementPrecision precision) {
    PolygonMesh* mesh = newMesh();
    const uint32_t vertexCount = vertexCountOf(source);
    const std::vector<Vec3d> placed =
        importedPositions(source, vertexCount, world, computed, precision);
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
                   const ComputedPositions* computed, PlacementPrecision precision) {
    workspace.operandAWorld = world.world;
    workspace.meshA = source ? importMesh(*source, world, computed, precision) : newMesh();
}

void importObjectB(CsgWorkspace& workspace, const RenderMeshView* source, const OperandWorld& world,
                   PlacementPrecision precision) {
    workspace.meshB = source ? importMesh(*source, world, nullptr, precision) : newMesh();
}

}  // namespace solimbra
