#pragma once
// When a vertex of the mesh may be inserted into an edge of a polygon: the one exact test of
// discontinuity removal, shared by its straightforward scan and its grid search.

#include <vector>

#include "mesh/mesh_model.h"

namespace solimbra {

// A vertex is coincident with an edge end when every coordinate differs by strictly less than 0.1.
inline constexpr double kCoincidenceTolerance = 0.1;
// A vertex lies on an edge when its distance to the closed segment is at most this (inclusive),
// relative to the largest coordinate magnitude of the edge's ends: a few hundred
// times the rounding of a double coordinate (2^-52 relative). The corners that the cuts make on an
// edge lie on it to that rounding; a vertex farther off belongs to some other part of the surface,
// or was moved off the edge by a coarser rounding, and inserting it would move the edge to it,
// changing the volume by the sliver in between. (A result read back from a file carries the
// rounding of single precision, about 1e-7 relative: its corners on edges that run along an axis
// stay on them exactly, those on other edges are left as T-junctions, which are no gap.)
inline constexpr double kOnEdgeTolerance = 1e-13;

// kOnEdgeTolerance applied to the edge a-b. (Not to the vertex: a vertex far off would make its
// own tolerance as large.)
double onEdgeDistance(const Vec3d& a, const Vec3d& b);

// Distance from p to the closed segment a-b, in double precision throughout (a corner on the edge
// measures no more than the rounding of its own position).
double pointSegmentDistance(const Vec3d& p, const Vec3d& a, const Vec3d& b);

// True when v may be inserted into the edge cur-next of a polygon whose old corners are `corners`
// and whose replacement holds `rebuilt` so far: v is neither end nor coincident with one (within
// kCoincidenceTolerance on every axis, or within onEdgeDistance where that is larger), lies on
// the edge (within onEdgeDistance), and is no corner of either list (a polygon never gets a corner
// twice).
bool mayInsertIntoEdge(const MeshVertex* v, const std::vector<MeshVertex*>& corners,
                       const std::vector<MeshVertex*>& rebuilt, const MeshVertex* cur,
                       const MeshVertex* next);

}  // namespace solimbra
