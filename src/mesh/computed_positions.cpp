/*
 * Records the world positions of a result and later hands them back for a given placement, moved
 * in double if object A has moved. An empty list tells the caller that the record cannot be used.
 */
#include "mesh/computed_positions.h"

#include <cmath>

namespace solimbra {
Vec3d transformInDouble(const double m[4][4], const Vec3d& p) {
    double r[4];
    for (int j = 0; j < 4; ++j) r[j] = p.x * m[0][j] + p.y * m[1][j] + p.z * m[2][j] + m[3][j];
    return {r[0] / r[3], r[1] / r[3], r[2] / r[3]};
}

ComputedPositions computedPositionsOf(const PolygonMesh& result, const OperandWorld& operandWorld) {
    ComputedPositions computed;
    computed.operandWorld = operandWorld;
    computed.world.reserve(result.vertices.size());
    for (const MeshVertex* vertex : result.vertices) {
        // The filter and the order must match export's numbering, since positions are later paired
        // with vertices by index alone.
        if (vertex->refCount > 0) computed.world.push_back(vertex->position);
    }
    return computed;
}

std::vector<Vec3d> placedPositions(const ComputedPositions& computed, const OperandWorld& world,
                                   std::size_t vertexCount) {
    if (computed.world.size() != vertexCount) return {};
    // Returning the stored values avoids the rounding of a trip through the inverse.
    if (sameMatrix(computed.operandWorld.world, world.world)) return computed.world;

    // Object A moved since: back into its model space with the inverse of the old placement,
    // out again with the new one, both in double.
    double back[4][4];
    if (!invertMatrixInDouble(computed.operandWorld.exact.m, back)) return {};
    std::vector<Vec3d> placed;
    placed.reserve(vertexCount);
    for (const Vec3d& p : computed.world) {
        // Moved from translation (10, 0, 0) to (0, 5, 0), the point (11, 0, 0) goes back to (1, 0,
        // 0) and out to (1, 5, 0).
        const Vec3d q = transformInDouble(world.exact.m, transformInDouble(back, p));
        if (!isFinite(q)) return {};
        placed.push_back(q);
    }
    return placed;
}

}  // namespace solimbra
