#include "csg/plane_families.h"

#include <algorithm>
#include <cmath>

namespace solimbra {
namespace {

// Grid of the keys: a family's canonical normal to 2^-20 (about 1e-6) per component and a
// group's offset to 2^-13 (about 1.2e-4), each rounded to the nearest step, so that the
// axis-aligned normals of the primitives (components 0 and 1 up to rounding) sit in the middle of
// their steps. The triangles of one face differ by far less. Records that merely fall into one
// step make a wider deviation and more exact work, never a different count.
constexpr double normalKeyScale = 16384.0;  // 2^14
constexpr double offsetKeyScale = 8192.0;   // 2^13

// Rounding room, as a factor of the magnitudes summed in the distances and projections of a
// deviation: a computed distance or projection lies within 4.0000001 * 2^-53 of that sum from the
// exact value, and a deviation adds up about a dozen such errors.
constexpr double roundingRoom = 0x1p-46;
// Widening of bounds for the rounding of their own arithmetic and comparisons.
constexpr double boundWidening = 0x1p-40;
// Widening of the build's box, so that cut points, which lie on the records' edges up to
// rounding, stay inside it.
constexpr double boxWidening = 0x1p-30;

double absolute(double x) { return x < 0 ? -x : x; }

double largestComponent(const Vec3d& v) {
    return std::max(absolute(v.x), std::max(absolute(v.y), absolute(v.z)));
}

double componentSum(const Vec3d& v) { return v.x + v.y + v.z; }

// The sign that turns the normal so that its largest component is positive.
double canonicalSign(const Vec3d& n) {
    const double ax = absolute(n.x), ay = absolute(n.y), az = absolute(n.z);
    const double largest = ax >= ay && ax >= az ? n.x : ay >= az ? n.y : n.z;
    return largest < 0 ? -1.0 : 1.0;
}

double keyStep(double value, double scale) { return std::floor(value * scale + 0.5); }

}  // namespace

uint64_t PlaneCatalogue::KeyHash::operator()(const Key& key) const {
    uint64_t h = hashSeed;
    for (const double part : {key.a, key.b, key.c}) h = mixHash(h, part + 0.0);  // -0 and 0 alike
    return h;
}

BuildBounds boundsOf(const TreeTriangle* records, uint32_t count) {
    Vec3d lo = records[0].a, hi = lo;
    for (uint32_t i = 0; i < count; ++i) {
        for (const Vec3d* p : {&records[i].a, &records[i].b, &records[i].c}) widenBox(lo, hi, *p);
    }
    auto widen = [](double half, double magnitude) {
        return half + boxWidening * (half + magnitude);
    };
    BuildBounds bounds;
    bounds.centre = scaled(add(lo, hi), 0.5);
    const Vec3d half = scaled(subtract(hi, lo), 0.5);
    const Vec3d magnitude = {std::max(absolute(lo.x), absolute(hi.x)),
                             std::max(absolute(lo.y), absolute(hi.y)),
                             std::max(absolute(lo.z), absolute(hi.z))};
    bounds.halfExtent = {widen(half.x, magnitude.x), widen(half.y, magnitude.y),
                         widen(half.z, magnitude.z)};
    bounds.magnitude = {widen(magnitude.x, magnitude.x), widen(magnitude.y, magnitude.y),
                        widen(magnitude.z, magnitude.z)};
    return bounds;
}

bool withinBounds(const BuildBounds& bounds, const TreeTriangle& record) {
    for (const Vec3d* p : {&record.a, &record.b, &record.c}) {
        const Vec3d off = subtract(*p, bounds.centre);
        if (!(absolute(off.x) <= bounds.halfExtent.x && absolute(off.y) <= bounds.halfExtent.y &&
              absolute(off.z) <= bounds.halfExtent.z && absolute(p->x) <= bounds.magnitude.x &&
              absolute(p->y) <= bounds.magnitude.y && absolute(p->z) <= bounds.magnitude.z)) {
            return false;
        }
    }
    return true;
}

CandidatePlane PlaneCatalogue::add(const TreeTriangle& record) {
    const Vec3d& n = record.normal;
    if (last_.valid && n.x == last_.normal.x && n.y == last_.normal.y && n.z == last_.normal.z &&
        record.offset == last_.offset) {
        return last_.result;
    }
    const CandidatePlane result = addNew(record);
    last_ = {n, record.offset, result, true};
    return result;
}

CandidatePlane PlaneCatalogue::addNew(const TreeTriangle& record) {
    const Vec3d& n = record.normal;
    const double sign = canonicalSign(n);
    const Vec3d canonical = scaled(n, sign);

    // 1. The family: opened with this normal when its key is new.
    const Key familyKey{keyStep(canonical.x, normalKeyScale), keyStep(canonical.y, normalKeyScale),
                        keyStep(canonical.z, normalKeyScale)};
    bool newFamily = false;
    const uint32_t f =
        familyIndex_.findOrInsert(familyKey, static_cast<uint32_t>(families_.size()), newFamily);
    if (newFamily) families_.push_back({canonical, projectOnto(canonical, bounds_.centre)});
    const PlaneFamily& family = families_[f];

    // 2. The group: by side and offset within the family.
    const double centreDistance = planeDistance(record, bounds_.centre);
    const double offset = centreDistance - sign * family.centreProjection;
    if (!std::isfinite(offset)) return {f, noGroup};
    const Key groupKey{static_cast<double>(f), sign, keyStep(offset, offsetKeyScale)};
    bool newGroup = false;
    const uint32_t g =
        groupIndex_.findOrInsert(groupKey, static_cast<uint32_t>(groups_.size()), newGroup);
    if (newGroup) {
        PlaneGroup group;
        group.family = f;
        group.sign = sign;
        group.offset = offset;
        group.centreDistance = centreDistance;
        groups_.push_back(group);
    }
    PlaneGroup& group = groups_[g];

    // 3. The group's deviation, widened to cover this member: the spread of its normal around
    //    the family's direction over the bounds, the spread of its plane at the centre, and
    //    rounding.
    const Vec3d along = scaled(family.direction, group.sign);
    const Vec3d& half = bounds_.halfExtent;
    const double spread = absolute(n.x - along.x) * half.x + absolute(n.y - along.y) * half.y +
                          absolute(n.z - along.z) * half.z;
    const double atCentre = absolute(centreDistance - group.centreDistance);
    const double normalBound = std::max(largestComponent(n), largestComponent(family.direction));
    const double magnitude = normalBound * componentSum(bounds_.magnitude) +
                             absolute(record.offset) + absolute(group.offset) +
                             absolute(group.centreDistance) + absolute(family.centreProjection);
    const double deviation = spread + atCentre + roundingRoom * magnitude;
    if (!std::isfinite(deviation)) return {f, noGroup};
    group.deviation = std::max(group.deviation, deviation * (1 + boundWidening));
    return {f, g};
}

double comparisonMargin(const PlaneGroup& group, double t) {
    return group.deviation +
           boundWidening * (group.deviation + absolute(t) + absolute(group.offset));
}

}  // namespace solimbra
