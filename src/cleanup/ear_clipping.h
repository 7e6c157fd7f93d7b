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

// Smallest doubled area (2-D cross product) that an ear may have: 1e-10 in single precision,
// compared as a double. Corners flatter than this are treated as collinear and never cut.
inline constexpr double earEpsilon = static_cast<double>(1e-10f);
static_assert(earEpsilon == 1.000000013351432e-10);

// Signed area of the contour; positive when it runs counter-clockwise in the (x, y) plane.
double contourArea(const Contour& contour);

// True when p lies in the triangle a, b, c (counter-clockwise), boundary and corners included.
bool insideTriangle(const ContourPoint& a, const ContourPoint& b, const ContourPoint& c,
                    const ContourPoint& p);

// True when the remaining points at positions u, v, w of `remaining` (the first `count` entries
// are the points still in play, as indices into `contour`) form an ear: the corner at v turns
// left by at least earEpsilon and no other remaining point lies in the triangle.
bool isEar(const Contour& contour, int u, int v, int w, int count,
           const std::vector<int>& remaining);

// Clips ears off `contour` and appends each triangle to `triangles`. Returns true when the whole
// contour was triangulated; false when it has fewer than three points or when the clipper found no
// further ear within its attempts (the triangles appended before that stay).
bool triangulateContour(const Contour& contour, Contour& triangles);

// triangulateContour, but a contour with area is always covered completely: when the clipper gives
// up, the loop of points it left is finished by a fallback (see ear_clipping.cpp), so that every
// edge of the contour is a triangle edge. A contour without area (doubled area below earEpsilon,
// as with all points on one line or fewer than three points) yields what the clipper found.
void triangulateWholeContour(const Contour& contour, Contour& triangles);

}  // namespace solimbra
