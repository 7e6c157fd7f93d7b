#pragma once
// Where the vertices of a result were computed, kept with the renderable result so that the result
// can be computed on again without losing precision.
//
// Export writes a result in object A's model space in single precision, which is all that drawing
// needs. When the result becomes object A ("Postavi kao A") and the next computation imports it,
// transforming those floats back into the world would round every vertex twice, and for a given
// world matrix the rounding leans one way: the product of the matrix and its float inverse is not
// the identity, so the whole solid shrinks or grows by a few parts in ten million at every step of
// a chain, and faces that were flat stop being flat, by enough for the classification tree to cut
// the next operand along planes that no longer meet. So the result keeps the world positions it
// was computed at, in double, and import takes them instead of the floats: a chain computes on
// exactly what the step before it computed.

#include <vector>

#include "math/matrix4d.h"
#include "mesh/mesh_model.h"

namespace solimbra {

// p x m with w = 1, divided by the resulting w, in double (row vectors, as transformPoint).
Vec3d transformInDouble(const double m[4][4], const Vec3d& p);

struct ComputedPositions {
    std::vector<Vec3d> world;   // one per exported vertex, in export's numbering
    OperandWorld operandWorld;  // object A's world when they were computed
};

// The positions of `result`'s vertices as export numbers them (every listed vertex with
// refCount > 0, in list order), with object A's world.
ComputedPositions computedPositionsOf(const PolygonMesh& result, const OperandWorld& operandWorld);

// The world positions of a result's `vertexCount` vertices placed with `world`: the kept
// positions themselves when its float matrix is the one they were computed at (bit for bit);
// moved from that placement to `world` in double precision (through the inverse of the one and
// the other, both as import applies them) when it is another invertible one. Nothing (an empty
// list) when they do not fit: another vertex count, a placement without an inverse or positions
// that do not stay finite; import then transforms the renderable vertices.
std::vector<Vec3d> placedPositions(const ComputedPositions& computed, const OperandWorld& world,
                                   std::size_t vertexCount);

}  // namespace solimbra
