#pragma once
// The triangles a classification tree is made of: their planes, their side of another triangle's
// plane during the build, the test that says whether a triangle's plane can be trusted, and the
// cut of a triangle by a plane into at most three pieces.
//
// Distances during the build are measured against one absolute tolerance (`treeTolerance`): a
// point within it of a plane counts as lying in the plane.

#include <array>
#include <vector>

#include "mesh/vec3d.h"

namespace solimbra {

// A triangle with the plane it splits space by. Copied by value. The plane is given twice:
// `normal` and `offset` measure distances (planeDistance), `planePoint` and `rawNormal` place the
// crossing points where clipping cuts edges (split_polygon.h). Both describe the plane of the
// triangle it was made from: its own, or its face's (face_planes.h); a piece cut from it keeps it.
struct TreeTriangle {
    Vec3d normal;       // unit normal of the plane, to single precision (computeTrianglePlane)
    double offset = 0;  // signed distance of p from the plane: normal . p + offset
    Vec3d a, b, c;      // the corners, in the winding of the polygon they came from
    Vec3d planePoint;   // a point of the plane: the first corner of the triangle that defined it
    Vec3d rawNormal;    // that triangle's (b - a) x (c - a), not normalised
};

// The records of a tree node waiting for the build, in array order.
using TriangleArray = std::vector<TreeTriangle>;

// Tolerance of the tree build: a point closer than this to a node's plane is in the plane. Used by
// the build's side tests, splitTriangle and isTrustworthyPlane, and by the clip's side tests
// (split_polygon.h). Import places corners in double, so faces that a design makes flush are flush
// to about 1e-14 and a cut corner lies in its planes to rounding; the tolerance is there for what
// single precision still leaves, the float tables of the primitives and results read back as
// float (a few 1e-6 at the coordinates of a model). At 1e-4 it took a corner that a cut by one
// plane made near another plane as lying in that one too, while the other solid's surface was cut
// exactly there: a crack, or a crease, of up to 1e-4 where two faces meet at a small angle.
inline constexpr double treeTolerance = 1e-5;

// The build's tolerance in a computation with an operand beyond 2^36 (about 6.9e10) from the
// origin (CsgContext::beyondReach), where one unit in the last place of a double is more than
// treeTolerance: the build's cut points carry more rounding than that tolerance, and pieces cut
// from a solid 3e12 across were cut again and again for minutes. There the build keeps the
// tolerance it always had, 1e-4 rounded to single precision and widened.
inline constexpr double farTreeTolerance = static_cast<double>(1e-4f);  // 9.999999747378752e-05

// Sets `normal` and `offset` from the corners. The normal is (b - a) x (c - a) divided by its
// length, where the squared length and its root are each rounded to single precision, so the
// normal is unit length only to single precision.
void computeTrianglePlane(TreeTriangle& triangle);

// The triangle (a, b, c) with its own plane: computeTrianglePlane, planePoint = a and
// rawNormal = (b - a) x (c - a).
TreeTriangle makeTreeTriangle(const Vec3d& a, const Vec3d& b, const Vec3d& c);

// Signed distance of `p` from the triangle's plane: normal . p + offset. Inline: every side test
// of the build and of the clips starts here.
inline double planeDistance(const TreeTriangle& plane, const Vec3d& p) {
    return plane.normal.x * p.x + plane.normal.y * p.y + plane.normal.z * p.z + plane.offset;
}

// Class of a triangle against a plane during the build, with the tolerance `t`: Front when no
// corner is more than t behind (this includes a triangle lying in the plane), Back when no corner
// is more than t in front and one is more than t behind, Spanning otherwise.
enum class BuildSide { Front, Back, Spanning };
BuildSide classifyTriangle(const TreeTriangle& plane, const TreeTriangle& triangle, double t);

// Whether the triangle may split space. It may not when its corners do not define its plane:
// - collinear corners: no normal at all;
// - a needle: every corner within `treeTolerance` of the line through the longest edge, that is, a
//   smallest altitude (twice the area over the longest edge) of at most treeTolerance. The build
//   takes points within treeTolerance of a plane as lying in it, so every plane through that line
//   holds such a triangle equally well, and its computed normal is mostly the rounding of its
//   corners (the rounding of placed corners and of cut points of earlier operations). Chained
//   results contain such needles, and the cuts of the build make more; one of them as a splitter
//   can turn a whole region of space inside out;
// - a corner, the normal or the offset not finite (also a normal whose single-precision length
//   overflowed).
// What the tree misses without such a triangle is a sliver no thicker than the tolerance.
bool isTrustworthyPlane(const TreeTriangle& triangle);

// Pieces of a triangle cut by a plane: `frontCount` front pieces in pieces[0 ...], then
// `backCount` back pieces.
struct TriangleSplit {
    int frontCount = 0;
    int backCount = 0;
    std::array<TreeTriangle, 3> pieces;
};

// Cuts `triangle` by the plane of `cutter` with the tolerance `t`. Requires a corner more than t
// in front and a corner more than t behind; the pieces then number 2 or 3. Every piece keeps the
// triangle's rotational order and its plane: pieces of one triangle split space by one plane
// wherever they end up in the tree, where planes computed from their rounded cut points would
// tilt apart and cut the other solid along lines that do not meet. Pieces meeting at a cut edge
// share the very same cut point.
TriangleSplit splitTriangle(const TreeTriangle& triangle, const TreeTriangle& cutter, double t);

}  // namespace solimbra
