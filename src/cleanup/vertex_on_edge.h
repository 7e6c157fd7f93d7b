#pragma once
// When a vertex of the mesh may be inserted into an edge of a polygon: the one exact test of
// discontinuity removal, shared by its straightforward scan and its grid search.

#include <vector>

#include "mesh/mesh_model.h"

namespace solimbra {

// A vertex is coincident with an edge end when every coordinate differs by strictly less than 0.1.
inline constexpr double kCoincidenceTolerance = 0.1;
// A vertex lies on an edge when its distance to the closed segment is at most this (inclusive),
// relative to the largest coordinate magnitude of the vertex and the edge's ends. Results read back
// from a file carry the rounding of single precision (2^-24 relative on every coordinate of the
// vertex and of both ends), which puts a corner of one face off its neighbour's edge by a few
// times 1e-7 relative; this bound takes that in with room to spare, and it is the distance within
// which solimbra-cli --stats takes a corner to lie on an edge (a T-junction, not a gap). A vertex
// farther off belongs to some other part of the surface: inserting it would move the edge to it.
inline constexpr double kOnEdgeTolerance = 1e-6;

// kOnEdgeTolerance applied to the vertex and the edge's ends.
double onEdgeDistance(const Vec3d& v, const Vec3d& a, const Vec3d& b);

// Distance from p to the closed segment a-b. The segment parameter of the foot point is rounded
// to single precision before it is clamped and used.
double pointSegmentDistance(const Vec3d& p, const Vec3d& a, const Vec3d& b);

// True when v may be inserted into the edge cur-next of a polygon whose old corners are `corners`
// and whose replacement holds `rebuilt` so far: v is neither end nor coincident with one, lies on
// the edge (within onEdgeDistance), and is no corner of either list (a polygon never gets a corner
// twice).
bool mayInsertIntoEdge(const MeshVertex* v, const std::vector<MeshVertex*>& corners,
                       const std::vector<MeshVertex*>& rebuilt, const MeshVertex* cur,
                       const MeshVertex* next);

}  // namespace solimbra
