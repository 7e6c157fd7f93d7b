#pragma once
// The neighbourhood of one vertex: the polygons that use it, in their order round it, grouped into
// flat sectors, and the verdict whether the surface needs the vertex at all.
//
// Round a vertex v where the surface is a manifold, every polygon P that uses v has an edge into v
// (from P's corner before v) and an edge out of it (to P's corner after v). Going round v, the
// polygon that follows P is the one whose edge into v runs back along P's edge out of it: its
// corner before v is P's corner after v. Following that relation orders the polygons into a fan.
// The fan is closed when it comes back to where it started; otherwise it is open at two rays, edges
// from v that no other polygon runs back along: the rim of an open piece of surface, or the edge of
// a neighbour that passes by v without having it as a corner (a T-junction). Relations are by
// vertex record: faces that meet at a crease with vertices of their own (an imported box keeps its
// texture coordinates per face) form separate fans, which the rays join again by position.
//
// A polygon whose edge passes through v without having v as a corner (v lies on the edge, to
// rounding: a T-junction) takes part in the fan as if v were its corner there: its corner before v
// is the edge's start, its corner after v the edge's end. Removing v then joins it with the
// polygons on the other side, whose corner v was, and the T-junction is gone.
//
// A sector is a run of the fan that lies in one plane; it ends where the fan turns into another
// plane (a crease) or where the fan is open. The surface does not need v when removing it changes
// nothing beyond rounding:
//
//   inner     the fan is closed and one flat sector: v lies inside a flat region, whose polygons
//             join into one without it;
//   straight  every sector is open, and v lies on the segment between the far ends of its two
//             rays: v is a corner on a straight crease, on the straight rim of an open piece, or
//             beside a neighbour's straight edge. Each sector's polygons join into one in which v
//             is a straight corner, and v is dropped from it; a sector of polygons that v only
//             passes stays as it is.
//
// "Flat" and "on the segment" are judged to rounding: within flatTolerance, relative to the size of
// the coordinates, of the plane or the segment. The joined polygon of a sector (its loop) is the
// outline of its polygons, v left out.

#include <cstdint>
#include <vector>

#include "mesh/mesh_model.h"

namespace solimbra {

// Distance from a plane or a segment within which a point lies in it, relative to the largest
// coordinate magnitude of the points involved: a few hundred times the rounding of a double
// coordinate (2^-52 relative), far below the single-precision rounding that separates the corners
// of results read back from a file. Corners that lie within it of their plane move the volume by
// at most that distance times their area when they are joined.
inline constexpr double kFlatTolerance = 1e-13;

// A polygon that uses v: as a corner, or along the edge that starts at corner `passingEdge`.
struct StarPolygon {
    uint32_t slot = 0;  // the caller's number of the polygon
    MeshPolygon* polygon = nullptr;
    int passingEdge = -1;  // -1: v is a corner
};

// One polygon of the fan: where v is in it, and its corners before and after v.
struct FanPolygon {
    uint32_t slot = 0;
    MeshPolygon* polygon = nullptr;
    std::size_t at = 0;    // position of v among its corners, or of the edge's start
    bool passing = false;  // v lies on the edge from corner `at` to the next
    MeshVertex* before = nullptr;
    MeshVertex* after = nullptr;
    Vec3d areaVector;         // Newell vector: twice the area, along the normal
    double areaLength = 0.0;  // its length
    bool noArea = false;      // no corner stands off the others by more than the tolerance
};

// A run of the fan that lies in one plane: fan[begin] ... fan[end - 1].
struct Sector {
    std::size_t begin = 0;
    std::size_t end = 0;
    Vec3d areaVector;     // of its polygons together
    bool closed = false;  // the whole fan, closed round v
};

enum class VertexRole {
    Needed,    // the surface changes without it, or its neighbourhood is not a plain fan
    Inner,     // inside a flat region
    Straight,  // on a straight line between two others, flat on either side
};

// The analysis of one vertex. The caller keeps one and hands it to analyseNeighbourhood vertex
// after vertex: its lists keep their storage, so that the analyses allocate nothing.
struct VertexNeighbourhood {
    VertexRole role = VertexRole::Needed;
    std::vector<FanPolygon> fan;  // in fan order, sector after sector (when not needed)
    std::vector<Sector> sectors;
    double tolerance = 0.0;  // kFlatTolerance applied to the coordinates of the neighbourhood

    // Working lists of the analysis.
    struct Chain {
        std::size_t begin = 0;  // in `order`
        std::size_t end = 0;
        bool closed = false;
    };
    std::vector<FanPolygon> unordered;
    std::vector<std::size_t> follower, predecessors, order, glued, next, previous;
    std::vector<Chain> chains, gluedChains;
    std::vector<char> taken;
};

// Analyses the neighbourhood of v from the polygons that use it, into `result`. A polygon that
// uses v twice, has fewer than three corners or a corner at v's place on either side of v, or a
// fan that is not a simple chain or cycle, makes v needed.
void analyseNeighbourhood(const MeshVertex* v, const std::vector<StarPolygon>& star,
                          VertexNeighbourhood& result);

// The edges at v of one polygon that uses it: from `before` into v and from v to `after` (for a
// polygon whose edge v passes, that edge's ends).
struct FanRays {
    const MeshVertex* before = nullptr;
    const MeshVertex* after = nullptr;
    Vec3d beforePosition;
    Vec3d afterPosition;
};

// Whether the polygons' rays leave v any chance of being inner or straight, before the fan is
// ordered: most vertices are needed, and this finds nearly all of them for the price of a few
// segment tests. False only where analyseNeighbourhood finds v needed, so a caller may skip the
// analysis then. A straight vertex lies on the segment between the far ends of a sector's two
// rays, which are some polygon's corner after v and some polygon's corner before v; an inner
// vertex has a closed fan, in which every polygon's edge into v is another's edge out of v or
// lies along the same ray as some polygon's edge out of v (where chains are glued). `tolerance`
// must be the analysis's: kFlatTolerance times the largest coordinate magnitude of the
// polygons' corners.
bool mayBeUnneeded(const Vec3d& v, const std::vector<FanRays>& rays, double tolerance);

// The sector's loop without v, into `loop`: the corners of its polygons, from the first one's
// corner after v round to the last one's corner before v, each shared corner once (a polygon that
// v passes gives all its corners).
void sectorLoop(const VertexNeighbourhood& around, const Sector& sector,
                std::vector<MeshVertex*>& loop);

// Whether p lies on the segment a-b: its foot on the segment's line strictly between the ends, and
// p within `tolerance` of it. A point at either end is not on the segment.
bool liesOnSegment(const Vec3d& p, const Vec3d& a, const Vec3d& b, double tolerance);

}  // namespace solimbra
