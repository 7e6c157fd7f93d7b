#include "random_geometry.h"

#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

#include "csg/tree_triangle.h"

namespace solimbra::test {
namespace {

double rounded(double x) { return std::floor(x * 64.0 + 0.5) / 64.0; }

Vec3d roundedPoint(const Vec3d& p) { return {rounded(p.x), rounded(p.y), rounded(p.z)}; }

double length(const Vec3d& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

Vec3d unit(const Vec3d& v) { return scaled(v, 1.0 / length(v)); }

// A plane: a point on it and two axes along it.
struct Face {
    Vec3d origin, along, across;
};

Face faceWithNormal(const Vec3d& normal, const Vec3d& origin) {
    const Vec3d helper = std::fabs(normal.y) < 0.9 ? Vec3d{0, 1, 0} : Vec3d{1, 0, 0};
    const Vec3d along = unit(cross(normal, helper));
    return {origin, along, cross(normal, along)};
}

// Normals the records take: the axes, the directions of the cylinder's nine walls (40 degrees
// apart about y, computed here from a rounded table so that no trigonometry is needed), and a
// tilted one.
Vec3d pickNormal(Random& random) {
    static const double wall[9][2] = {{1, 0},
                                      {0.766044, 0.642788},
                                      {0.173648, 0.984808},
                                      {-0.5, 0.866025},
                                      {-0.939693, 0.34202},
                                      {-0.939693, -0.34202},
                                      {-0.5, -0.866025},
                                      {0.173648, -0.984808},
                                      {0.766044, -0.642788}};
    const double sign = random.chance(0.5) ? 1.0 : -1.0;
    switch (random.below(4)) {
        case 0: return {0, sign, 0};
        case 1: return random.chance(0.5) ? Vec3d{sign, 0, 0} : Vec3d{0, 0, sign};
        case 2: {
            const double* w = wall[random.below(9)];
            return unit({sign * w[0], 0, sign * w[1]});
        }
        default: return unit({0.3 * sign, 1.0, -0.7});
    }
}

void addRecord(TriangleArray& records, const Vec3d& a, const Vec3d& b, const Vec3d& c) {
    const TreeTriangle triangle = makeTreeTriangle(a, b, c);
    if (isTrustworthyPlane(triangle)) records.push_back(triangle);
}

// Triangles of one face, corners rounded, each the face's winding or its reverse.
void addFace(Random& random, TriangleArray& records, const Face& face, int triangles,
             double extent) {
    for (int i = 0; i < triangles; ++i) {
        Vec3d corner[3];
        for (Vec3d& p : corner) {
            p = roundedPoint(
                add(face.origin, add(scaled(face.along, random.between(-extent, extent)),
                                     scaled(face.across, random.between(-extent, extent)))));
        }
        if (random.chance(0.5)) std::swap(corner[1], corner[2]);
        addRecord(records, corner[0], corner[1], corner[2]);
    }
}

// An axis-aligned face at y = level and triangles whose corners lie exactly at the build
// tolerance from it, one ulp either side of it, and twice it.
void addToleranceProbe(Random& random, TriangleArray& records, double level) {
    const double t = treeTolerance;
    const double offsets[] = {0,
                              t,
                              -t,
                              std::nextafter(t, 1.0),
                              std::nextafter(t, 0.0),
                              -std::nextafter(t, 1.0),
                              -std::nextafter(t, 0.0),
                              2 * t,
                              -2 * t,
                              0.5 * t};
    addRecord(records, {0, level, 0}, {0, level, 8}, {8, level, 0});
    for (int i = 0; i < 6; ++i) {
        Vec3d corner[3];
        for (Vec3d& p : corner) {
            p = {std::floor(random.between(-16, 16)), level + offsets[random.below(10)],
                 std::floor(random.between(-16, 16))};
        }
        // Level exact: the y of each corner is the level plus an exact offset only where the
        // sum is exact; the level is a small integer, so it is for these offsets.
        addRecord(records, corner[0], corner[1], corner[2]);
    }
}

}  // namespace

TriangleArray mixedRecords(Random& random, int count) {
    TriangleArray records;
    while (records.size() < static_cast<std::size_t>(count)) {
        switch (random.below(6)) {
            case 0:
            case 1: {  // a face of many triangles
                const Vec3d normal = pickNormal(random);
                const Vec3d origin = roundedPoint(
                    {random.between(-40, 40), random.between(-40, 40), random.between(-40, 40)});
                addFace(random, records, faceWithNormal(normal, origin), 2 + random.below(12), 30);
                break;
            }
            case 2: {  // parallel faces a tolerance apart, and one ulp around it
                const Vec3d normal = pickNormal(random);
                const Vec3d origin =
                    roundedPoint({random.between(-20, 20), 0, random.between(-20, 20)});
                const double gaps[] = {0,
                                       treeTolerance,
                                       std::nextafter(treeTolerance, 1.0),
                                       std::nextafter(treeTolerance, 0.0),
                                       2 * treeTolerance,
                                       1.0};
                const double gap = gaps[random.below(6)];
                addFace(random, records, faceWithNormal(normal, origin), 3, 20);
                addFace(random, records, faceWithNormal(normal, add(origin, scaled(normal, gap))),
                        3, 20);
                break;
            }
            case 3: addToleranceProbe(random, records, std::floor(random.between(-5, 5))); break;
            case 4: {  // a loose triangle
                Vec3d corner[3];
                for (Vec3d& p : corner) {
                    p = {random.between(-50, 50), random.between(-50, 50), random.between(-50, 50)};
                }
                addRecord(records, corner[0], corner[1], corner[2]);
                break;
            }
            default:  // a duplicate of an earlier record
                if (!records.empty()) {
                    const TreeTriangle earlier =
                        records[random.below(static_cast<int>(records.size()))];
                    records.push_back(earlier);
                }
                break;
        }
    }
    // Shuffle, so that faces interleave in the array.
    for (std::size_t i = records.size(); i > 1; --i) {
        std::swap(records[i - 1], records[random.below(static_cast<int>(i))]);
    }
    return records;
}

bool sameTree(const TreeNode* a, const TreeNode* b, std::string& difference) {
    auto same = [](const Vec3d& p, const Vec3d& q) {
        return std::memcmp(&p, &q, sizeof(Vec3d)) == 0;
    };
    struct Pair {
        const TreeNode* a;
        const TreeNode* b;
        int depth;
    };
    std::vector<Pair> pending{{a, b, 0}};
    long visited = 0;
    while (!pending.empty()) {
        const Pair next = pending.back();
        pending.pop_back();
        const std::string where =
            "node " + std::to_string(visited) + " at depth " + std::to_string(next.depth);
        if (!next.a || !next.b) {
            if (next.a != next.b) {
                difference = where + ": present in one tree only";
                return false;
            }
            continue;
        }
        ++visited;
        const TreeTriangle& s = next.a->triangle;
        const TreeTriangle& r = next.b->triangle;
        if (!same(s.normal, r.normal) || std::memcmp(&s.offset, &r.offset, sizeof(double)) != 0 ||
            !same(s.a, r.a) || !same(s.b, r.b) || !same(s.c, r.c) ||
            !same(s.planePoint, r.planePoint) || !same(s.rawNormal, r.rawNormal)) {
            difference = where + ": different splitters";
            return false;
        }
        pending.push_back({next.a->back.get(), next.b->back.get(), next.depth + 1});
        pending.push_back({next.a->front.get(), next.b->front.get(), next.depth + 1});
    }
    return true;
}

}  // namespace solimbra::test
