#pragma once
// Families of parallel planes and groups of coincident planes among the records of one tree
// build, for the splitter choice.
//
// A family gathers the records whose normals point along one direction up to rounding, either way
// round; a group gathers the members of a family whose planes coincide up to rounding (the
// triangles of one face and the pieces the build cuts from them). For every member m of a group g
// and every point p within the build's bounds,
//
//   d_m(p) = sign_g * projection(p) + offset_g + e,   |e| <= deviation_g,
//
// where d_m is planeDistance as the build computes it (rounding included), projection(p) the
// family's direction dotted with p as projectOnto computes it, and sign_g +1 or -1 as the
// members' normals point along the direction or against it. One projection of a record's corners
// onto a family's direction thus places the record against the planes of every group of the
// family at once; only corners within deviation_g of a threshold need the exact computation.
//
// The bound is built from the members as they join: the spread of their normals around the
// family's direction times the extent of the bounds, the spread of their planes at the centre of
// the bounds, and the rounding of every distance and projection involved, with ample room.

#include <cstdint>
#include <vector>

#include "csg/tree_triangle.h"
#include "mesh/key_index.h"

namespace solimbra {

// A box around every corner of a build's records (widened so that the points the build cuts from
// them lie inside too): |p - centre| <= halfExtent and |p| <= magnitude, per component.
struct BuildBounds {
    Vec3d centre;
    Vec3d halfExtent;
    Vec3d magnitude;
};

// The bounds of `count` records with finite corners, widened.
BuildBounds boundsOf(const TreeTriangle* records, uint32_t count);

// Whether every corner of the record lies within the bounds.
bool withinBounds(const BuildBounds& bounds, const TreeTriangle& record);

struct PlaneFamily {
    Vec3d direction;          // the normal of the record that opened the family, turned so that
                              // its largest component is positive
    double centreProjection;  // projectOnto(direction, bounds.centre)
};

struct PlaneGroup {
    uint32_t family = 0;
    double sign = 1;            // +1 or -1
    double offset = 0;          // sign * projection(centre) subtracted from the first member's
                                // distance of the centre
    double deviation = 0;       // the bound above, over all members so far (not yet widened for the
                                // comparisons, see comparisonMargin)
    double centreDistance = 0;  // the first member's planeDistance of the centre
};

// A record's family and group; `group` is noGroup for a record whose plane gives no finite key
// (it is then scored on its own, exactly).
struct CandidatePlane {
    uint32_t family = 0;
    uint32_t group = 0;
};
inline constexpr uint32_t noGroup = 0xffffffffu;

// direction.x * p.x + direction.y * p.y + direction.z * p.z, in that order.
inline double projectOnto(const Vec3d& direction, const Vec3d& p) {
    return direction.x * p.x + direction.y * p.y + direction.z * p.z;
}

// The families and groups of one build.
class PlaneCatalogue {
public:
    explicit PlaneCatalogue(const BuildBounds& bounds) : bounds_(bounds) {}

    // The record's family and group, opened when new; the group's deviation grows to cover the
    // record. The record's corners must lie within the bounds.
    CandidatePlane add(const TreeTriangle& record);

    const BuildBounds& bounds() const { return bounds_; }
    const PlaneFamily& family(uint32_t f) const { return families_[f]; }
    const PlaneGroup& group(uint32_t g) const { return groups_[g]; }
    uint32_t familyCount() const { return static_cast<uint32_t>(families_.size()); }
    uint32_t groupCount() const { return static_cast<uint32_t>(groups_.size()); }

private:
    CandidatePlane addNew(const TreeTriangle& record);

    struct Key {
        double a, b, c;
        bool operator==(const Key& other) const = default;
    };
    // The hash the index of keys probes from (-0 and 0 alike).
    struct KeyHash {
        uint64_t operator()(const Key& key) const;
    };
    using KeyIndex = solimbra::KeyIndex<Key, KeyHash>;

    // The plane of the record added last and what it was given: records of one face carry the
    // very same plane and often come one after another, and such a record changes nothing.
    struct LastPlane {
        Vec3d normal;
        double offset = 0;
        CandidatePlane result;
        bool valid = false;
    };

    BuildBounds bounds_;
    LastPlane last_;
    std::vector<PlaneFamily> families_;
    std::vector<PlaneGroup> groups_;
    KeyIndex familyIndex_;
    KeyIndex groupIndex_;
};

// The margin the splitter choice keeps from the thresholds +-t for a group: its deviation,
// widened to cover the rounding of the thresholds and of the comparisons.
double comparisonMargin(const PlaneGroup& group, double t);

}  // namespace solimbra
