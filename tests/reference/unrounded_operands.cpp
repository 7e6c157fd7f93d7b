/*
 * Builds 4 x 4 placement matrices in double and carries points through them. unroundedWorldMatrix
 * combines scale, rotation and translation into one matrix, which unroundedPositions applies to a
 * mesh's vertices. movedPositions takes points already placed by one such matrix and re-places
 * them by another, using a single combined matrix. Nothing is shared between calls.
 */
#include "unrounded_operands.h"

#include <cmath>

#include "math/matrix4.h"

namespace solimbra::reference {
namespace {

UnroundedMatrix identity() {
    UnroundedMatrix r;
    for (int i = 0; i < 4; ++i) r.m[i][i] = 1.0;
    return r;
}

// Points are row vectors, so p x (a x b) applies a first and b second; swapping the arguments
// changes the placement.
UnroundedMatrix product(const UnroundedMatrix& a, const UnroundedMatrix& b) {
    UnroundedMatrix r;
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            r.m[i][j] = a.m[i][0] * b.m[0][j] + a.m[i][1] * b.m[1][j] + a.m[i][2] * b.m[2][j] +
                        a.m[i][3] * b.m[3][j];
        }
    }
    return r;
}

// Rotation about z by roll, then about x by pitch, then about y by yaw (degrees), as
// yawPitchRollMatrix turns.
UnroundedMatrix rotation(float yawDegrees, float pitchDegrees, float rollDegrees) {
    const double yaw = yawDegrees * radiansPerDegree, pitch = pitchDegrees * radiansPerDegree,
                 roll = rollDegrees * radiansPerDegree;
    const double sy = std::sin(yaw), cy = std::cos(yaw), sp = std::sin(pitch), cp = std::cos(pitch),
                 sr = std::sin(roll), cr = std::cos(roll);
    // Only the upper 3 x 3 block is filled below; the identity's last row and column keep the turn
    // free of translation.
    UnroundedMatrix r = identity();
    r.m[0][0] = cr * cy + sr * sp * sy;
    r.m[0][1] = sr * cp;
    r.m[0][2] = sr * sp * cy - cr * sy;
    r.m[1][0] = cr * sp * sy - sr * cy;
    r.m[1][1] = cr * cp;
    r.m[1][2] = sr * sy + cr * sp * cy;
    r.m[2][0] = cp * sy;
    r.m[2][1] = -sp;
    r.m[2][2] = cp * cy;
    return r;
}

Vec3d transformed(const UnroundedMatrix& world, const Vec3d& p) {
    const auto& m = world.m;
    double r[4];
    for (int j = 0; j < 4; ++j) r[j] = p.x * m[0][j] + p.y * m[1][j] + p.z * m[2][j] + m[3][j];
    // The matrices built here have (0, 0, 0, 1) as last column, so r[3] is 1; an inverse computed
    // in double may leave it slightly off.
    return {r[0] / r[3], r[1] / r[3], r[2] / r[3]};
}

}  // namespace

UnroundedMatrix unroundedWorldMatrix(const Placement& placement, float sceneYaw, float scenePitch) {
    UnroundedMatrix scaling = identity();
    // Scale is in percent: 250 gives a factor of 2.5, and 0 flattens the axis and leaves the world
    // matrix without an inverse.
    scaling.m[0][0] = placement.scale.x / 100.0;
    scaling.m[1][1] = placement.scale.y / 100.0;
    scaling.m[2][2] = placement.scale.z / 100.0;
    UnroundedMatrix translation = identity();
    translation.m[3][0] = placement.position.x;
    translation.m[3][1] = placement.position.y;
    translation.m[3][2] = placement.position.z;
    const UnroundedMatrix object =
        rotation(placement.rotation.y, placement.rotation.x, placement.rotation.z);
    // The scene turn comes after the translation, so it swings the position about the origin too:
    // with position (10, 0, 0) and sceneYaw 90, the object's centre lands near (0, 0, -10).
    return product(product(product(scaling, object), translation),
                   rotation(sceneYaw, scenePitch, 0.0f));
}

std::vector<Vec3d> unroundedPositions(const RenderMesh& mesh, const UnroundedMatrix& world) {
    std::vector<Vec3d> positions;
    positions.reserve(mesh.vertices.size());
    for (const RenderVertex& vertex : mesh.vertices) {
        positions.push_back(
            transformed(world, {vertex.position[0], vertex.position[1], vertex.position[2]}));
    }
    return positions;
}

std::vector<Vec3d> movedPositions(const std::vector<Vec3d>& positions, const UnroundedMatrix& from,
                                  const UnroundedMatrix& to) {
    UnroundedMatrix back;
    // An empty result also comes from empty input, so it does not by itself signal a failed
    // inversion.
    if (!invertMatrixInDouble(from.m, back.m)) return {};
    // If `from` shifts x by 10 and `to` by 25, move shifts by 15, taking x = 12 to 27.
    const UnroundedMatrix move = product(back, to);
    std::vector<Vec3d> moved;
    moved.reserve(positions.size());
    for (const Vec3d& p : positions) moved.push_back(transformed(move, p));
    return moved;
}

}  // namespace solimbra::reference
