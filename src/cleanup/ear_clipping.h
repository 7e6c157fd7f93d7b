#pragma once
// Ear clipping of a two-dimensional contour: the core of the triangulation pass.
//
// A contour is one polygon's corners projected to a plane, in corner order. The clipper walks the
// remaining points counter-clockwise and cuts off "ears" (a convex corner whose triangle holds no
// other remaining point) until no point is left. It never creates a point: every triangle is made
// of contour points, listed so that reading them backwards gives the contour's own rotational
// order (the triangulation pass builds its triangles that way round).

#include <cstdint>
#include <vector>

namespace solimbra {

// One corner of a polygon projected to two dimensions.
struct ContourPoint {
    double x = 0.0;
    double y = 0.0;
    int32_t vertexIndex = 0;  // `index` of the corner's MeshVertex
};

// A contour, or a list of triangles (every three consecutive entries form one triangle).
using Contour = std::vector<ContourPoint>;

// How far an ear's tip must stand off its base, relative to the largest coordinate magnitude of
// the ear's three points: a few hundred times the rounding of a double coordinate. A corner that
// stands off by less is straight to rounding (its computed turn may come out with either sign), so
// cutting it would make a triangle without area, or one that faces the wrong way; such corners are
// never cut, they stay as corners of the triangles around them.
inline constexpr double kEarFlatness = 1e-13;

// True when the corner a, b, c turns left (counter-clockwise) with b standing more than
// kEarFlatness off the line from a to c.
bool turnsClearlyLeft(const ContourPoint& a, const ContourPoint& b, const ContourPoint& c);

// Signed area of the contour; positive when it runs counter-clockwise in the (x, y) plane.
double contourArea(const Contour& contour);

// True when p lies in the triangle a, b, c (counter-clockwise), boundary and corners included, or
// within `margin` of the line of an edge that it lies outside of. A point on an edge to rounding
// (margin 0 would let the rounding decide) blocks an ear as one inside it does.
bool insideTriangle(const ContourPoint& a, const ContourPoint& b, const ContourPoint& c,
                    const ContourPoint& p, double margin);

// True when the remaining points at positions u, v, w of `remaining` (the first `count` entries
// are the points still in play, as indices into `contour`) form an ear: the corner at v turns
// clearly left (turnsClearlyLeft) and no other remaining point lies in the triangle or on it, to
// kEarFlatness.
bool isEar(const Contour& contour, int u, int v, int w, int count,
           const std::vector<int>& remaining);

// Clips ears off `contour` and appends each triangle to `triangles`. Returns true when the whole
// contour was triangulated; false when it has fewer than three points or when the clipper found no
// further ear within its attempts (the triangles appended before that stay).
bool triangulateContour(const Contour& contour, Contour& triangles);

// Triangulates a loop that runs counter-clockwise and does not cross itself, best-shaped ear first:
// of the ears left, the one whose triangle is the least flat (twice its area over its longest edge
// squared) is cut next. An ear's tip must stand more than `zeroHeight` off its base, so that no
// triangle is without area, and no other point of the loop may lie in or on its triangle, so that
// none overlaps another. Appends each triangle's three positions in `loop`, counter-clockwise.
// Returns false, with part of the triangles appended, when no such ear is left before the end.
bool clipShapelyEars(const Contour& loop, double zeroHeight, std::vector<int>& triangles);

// triangulateContour, but a contour with area is always covered completely: when the clipper gives
// up, the loop of points it left is finished by a fallback (see ear_clipping.cpp), so that every
// edge of the contour is a triangle edge. A contour without area (its area at most kEarFlatness
// times its magnitude times its extent, as with all points on one line, or fewer than three
// points) yields what the clipper found.
void triangulateWholeContour(const Contour& contour, Contour& triangles);

}  // namespace solimbra
