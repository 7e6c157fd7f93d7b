#include "mesh/computed_positions.h"

#include <cmath>

namespace solimbra {
namespace {

// p x m with w = 1, divided by the resulting w, in double (row vectors, as transformPoint).
Vec3d transformInDouble(const double m[4][4], const Vec3d& p) {
    double r[4];
    for (int j = 0; j < 4; ++j) r[j] = p.x * m[0][j] + p.y * m[1][j] + p.z * m[2][j] + m[3][j];
    return {r[0] / r[3], r[1] / r[3], r[2] / r[3]};
}

}  // namespace

ComputedPositions computedPositionsOf(const PolygonMesh& result, const Matrix4f& operandWorld) {
    ComputedPositions computed;
    computed.operandWorld = operandWorld;
    computed.world.reserve(result.vertices.size());
    for (const MeshVertex* vertex : result.vertices) {
        if (vertex->refCount > 0) computed.world.push_back(vertex->position);
    }
    return computed;
}

std::vector<Vec3d> placedPositions(const ComputedPositions& computed, const Matrix4f& world,
                                   std::size_t vertexCount) {
    if (computed.world.size() != vertexCount) return {};
    if (sameMatrix(computed.operandWorld, world)) return computed.world;

    // Object A moved since: back into its model space with the exact inverse of the old matrix,
    // out again with the new one, both in double.
    double back[4][4];
    if (!invertMatrixInDouble(computed.operandWorld, back)) return {};
    double out[4][4];
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) out[i][j] = world.m[i][j];
    }
    std::vector<Vec3d> placed;
    placed.reserve(vertexCount);
    for (const Vec3d& p : computed.world) {
        const Vec3d q = transformInDouble(out, transformInDouble(back, p));
        if (!isFinite(q)) return {};
        placed.push_back(q);
    }
    return placed;
}

}  // namespace solimbra
