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

#include "math/matrix4.h"
#include "mesh/mesh_model.h"

namespace solimbra {

struct ComputedPositions {
    std::vector<Vec3d> world;  // one per exported vertex, in export's numbering
    Matrix4f operandWorld;     // object A's world matrix when they were computed
};

// The positions of `result`'s vertices as export numbers them (every listed vertex with
// refCount > 0, in list order), with object A's world matrix.
ComputedPositions computedPositionsOf(const PolygonMesh& result, const Matrix4f& operandWorld);

// The world positions of a result's `vertexCount` vertices placed with the world matrix `world`:
// the kept positions themselves when `world` is the matrix they were computed at (bit for bit);
// moved from that matrix to `world` in double precision when it is another invertible one.
// Nothing (an empty list) when they do not fit: another vertex count, a matrix without an inverse
// or positions that do not stay finite; import then transforms the renderable vertices.
std::vector<Vec3d> placedPositions(const ComputedPositions& computed, const Matrix4f& world,
                                   std::size_t vertexCount);

}  // namespace solimbra
