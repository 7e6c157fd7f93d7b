#include "csg/face_planes.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <optional>
#include <unordered_map>

namespace solimbra {
namespace {

double dot(const Vec3d& p, const Vec3d& q) { return p.x * q.x + p.y * q.y + p.z * q.z; }

// Whether `polygon`, whose own record is `record`, belongs to the face whose plane is `seed`'s.
bool joinsFace(const TreeTriangle& seed, const TreeTriangle& record, const MeshPolygon& polygon) {
    if (dot(seed.normal, record.normal) < facePlaneCosine) return false;
    for (const MeshVertex* corner : polygon.vertices) {
        if (std::fabs(planeDistance(seed, corner->position)) > treeTolerance) return false;
    }
    return true;
}

// Whether two records carry one plane exactly (facing either way), as faces that rounding left
// alone do (axis-aligned ones, for instance).
bool samePlane(const TreeTriangle& p, const TreeTriangle& q) {
    const bool same = p.normal.x == q.normal.x && p.normal.y == q.normal.y &&
                      p.normal.z == q.normal.z && p.offset == q.offset;
    const bool opposite = p.normal.x == -q.normal.x && p.normal.y == -q.normal.y &&
                          p.normal.z == -q.normal.z && p.offset == -q.offset;
    return same || opposite;
}

// The least-squares plane of points that lie close to a plane known roughly (a unit normal and a
// point): each point's height over it, h = n . (p - centre), fitted as h = alpha x + beta y + gamma
// in the coordinates (x, y) along two directions of that plane.
class PlaneFit {
public:
    PlaneFit(const Vec3d& normal, const Vec3d& centre) : n_(normal), centre_(centre) {
        const Vec3d axis = std::fabs(n_.x) < 0.6 ? Vec3d{1, 0, 0} : Vec3d{0, 1, 0};
        u_ = cross(n_, axis);
        u_ = scaled(u_, 1.0 / std::sqrt(dot(u_, u_)));
        v_ = cross(n_, u_);
    }

    void addPoint(const Vec3d& p) {
        const Vec3d d = subtract(p, centre_);
        const double x = dot(d, u_), y = dot(d, v_), h = dot(d, n_);
        sxx_ += x * x, sxy_ += x * y, syy_ += y * y, sx_ += x, sy_ += y, count_ += 1;
        sxh_ += x * h, syh_ += y * h, sh_ += h;
    }

    // The fitted plane as a record's plane (normal, offset, planePoint); nothing when the points
    // do not span a plane.
    std::optional<TreeTriangle> plane() const {
        // Normal equations [sxx sxy sx; sxy syy sy; sx sy n] (alpha beta gamma) = (sxh syh sh).
        const double m[3][3] = {{sxx_, sxy_, sx_}, {sxy_, syy_, sy_}, {sx_, sy_, count_}};
        const double rhs[3] = {sxh_, syh_, sh_};
        auto det = [](const double a[3][3]) {
            return a[0][0] * (a[1][1] * a[2][2] - a[1][2] * a[2][1]) -
                   a[0][1] * (a[1][0] * a[2][2] - a[1][2] * a[2][0]) +
                   a[0][2] * (a[1][0] * a[2][1] - a[1][1] * a[2][0]);
        };
        const double d = det(m);
        if (!(std::fabs(d) > 0) || !std::isfinite(d)) return std::nullopt;
        double solution[3];
        for (int k = 0; k < 3; ++k) {
            double replaced[3][3];
            for (int i = 0; i < 3; ++i) {
                for (int j = 0; j < 3; ++j) replaced[i][j] = j == k ? rhs[i] : m[i][j];
            }
            solution[k] = det(replaced) / d;
        }
        const Vec3d raw = subtract(n_, add(scaled(u_, solution[0]), scaled(v_, solution[1])));
        TreeTriangle fitted;
        fitted.normal = scaled(raw, 1.0 / std::sqrt(dot(raw, raw)));
        fitted.planePoint = add(centre_, scaled(n_, solution[2]));
        fitted.offset = -dot(fitted.normal, fitted.planePoint);
        if (!std::isfinite(fitted.offset) || !isFinite(fitted.normal)) return std::nullopt;
        return fitted;
    }

private:
    Vec3d n_, u_, v_, centre_;
    double sxx_ = 0, sxy_ = 0, syy_ = 0, sx_ = 0, sy_ = 0, count_ = 0, sxh_ = 0, syh_ = 0, sh_ = 0;
};

// Numbers the vertex records that the polygons' corners use, 0 ... n-1: by their list position
// where the mesh's numbering holds, through a table for any other record.
class VertexNumbers {
public:
    explicit VertexNumbers(const PolygonMesh& mesh) : mesh_(mesh), next_(mesh.vertices.size()) {}

    uint32_t of(const MeshVertex* vertex) {
        const int32_t index = vertex->index;
        if (index >= 0 && static_cast<std::size_t>(index) < mesh_.vertices.size() &&
            mesh_.vertices[static_cast<std::size_t>(index)] == vertex) {
            return static_cast<uint32_t>(index);
        }
        const auto [entry, added] = others_.try_emplace(vertex, static_cast<uint32_t>(next_));
        if (added) ++next_;
        return entry->second;
    }

    std::size_t count() const { return next_; }

private:
    const PolygonMesh& mesh_;
    std::size_t next_;
    std::unordered_map<const MeshVertex*, uint32_t> others_;
};

// The order in which faces are seeded: larger polygons first, by the binary exponent of their
// record's area (a counting sort; within one exponent, list order).
std::vector<uint32_t> largestFirst(const std::vector<TreeTriangle>& records) {
    constexpr int exponents = 2100;  // covers every finite double's exponent, offset by 1075
    std::vector<uint32_t> bucketOf(records.size());
    std::vector<uint32_t> start(exponents + 1, 0);
    for (std::size_t i = 0; i < records.size(); ++i) {
        const double twiceArea = std::sqrt(dot(records[i].rawNormal, records[i].rawNormal));
        const int exponent =
            std::isfinite(twiceArea) && twiceArea > 0 ? std::ilogb(twiceArea) : -1075;
        bucketOf[i] =
            static_cast<uint32_t>(exponents - 1 - std::clamp(exponent + 1075, 0, exponents - 1));
        ++start[bucketOf[i] + 1];
    }
    std::partial_sum(start.begin(), start.end(), start.begin());
    std::vector<uint32_t> order(records.size());
    for (uint32_t i = 0; i < records.size(); ++i) order[start[bucketOf[i]]++] = i;
    return order;
}

}  // namespace

FaceRecords faceRecords(const PolygonMesh& mesh) {
    // 1. Every usable polygon's own record, and the vertex numbers of its corners.
    FaceRecords faces;
    std::vector<const MeshPolygon*>& polygons = faces.polygons;
    std::vector<TreeTriangle>& records = faces.records;
    std::vector<uint32_t> cornerVertex;
    std::vector<uint32_t> firstCorner;
    polygons.reserve(mesh.polygons.size());
    records.reserve(mesh.polygons.size());
    firstCorner.reserve(mesh.polygons.size() + 1);
    VertexNumbers numbers(mesh);
    for (const MeshPolygon* polygon : mesh.polygons) {
        const auto& vertices = polygon->vertices;
        if (vertices.size() < 3) continue;
        const TreeTriangle record =
            makeTreeTriangle(vertices[0]->position, vertices[1]->position, vertices[2]->position);
        if (!isTrustworthyPlane(record)) continue;
        polygons.push_back(polygon);
        records.push_back(record);
        firstCorner.push_back(static_cast<uint32_t>(cornerVertex.size()));
        for (const MeshVertex* vertex : vertices) cornerVertex.push_back(numbers.of(vertex));
    }
    const uint32_t count = static_cast<uint32_t>(records.size());
    firstCorner.push_back(static_cast<uint32_t>(cornerVertex.size()));

    // 2. The polygons around each vertex, as one array in runs by vertex.
    std::vector<uint32_t> runStart(numbers.count() + 1, 0);
    for (const uint32_t v : cornerVertex) ++runStart[v + 1];
    std::partial_sum(runStart.begin(), runStart.end(), runStart.begin());
    std::vector<uint32_t> around(cornerVertex.size());
    {
        std::vector<uint32_t> fill(runStart.begin(), runStart.end() - 1);
        for (uint32_t i = 0; i < count; ++i) {
            for (uint32_t c = firstCorner[i]; c < firstCorner[i + 1]; ++c) {
                around[fill[cornerVertex[c]]++] = i;
            }
        }
    }

    // 3. Faces grown from the largest polygons outwards through shared vertices; members take
    //    the seed's plane.
    //    Whether a polygon joins depends on the seed alone, so a vertex's polygons are looked at
    //    once per face (reachedBy holds the last seed whose face reached the vertex, plus one),
    //    not once per member around it: a vertex with many polygons of one face round it would
    //    otherwise cost the square of their number.
    std::vector<uint8_t> placed(count, 0);
    std::vector<uint32_t> reachedBy(numbers.count(), 0);
    std::vector<uint32_t> queue;
    faces.face.assign(count, 0);
    for (const uint32_t seedIndex : largestFirst(records)) {
        if (placed[seedIndex]) continue;
        placed[seedIndex] = 1;
        faces.face[seedIndex] = seedIndex;
        const TreeTriangle seed = records[seedIndex];
        queue.assign(1, seedIndex);
        while (!queue.empty()) {
            const uint32_t member = queue.back();
            queue.pop_back();
            for (uint32_t c = firstCorner[member]; c < firstCorner[member + 1]; ++c) {
                const uint32_t v = cornerVertex[c];
                if (reachedBy[v] == seedIndex + 1) continue;
                reachedBy[v] = seedIndex + 1;
                for (uint32_t k = runStart[v]; k < runStart[v + 1]; ++k) {
                    const uint32_t neighbour = around[k];
                    if (placed[neighbour] ||
                        !joinsFace(seed, records[neighbour], *polygons[neighbour])) {
                        continue;
                    }
                    placed[neighbour] = 1;
                    faces.face[neighbour] = seedIndex;
                    TreeTriangle& record = records[neighbour];
                    record.normal = seed.normal;
                    record.offset = seed.offset;
                    record.planePoint = seed.planePoint;
                    record.rawNormal = seed.rawNormal;
                    queue.push_back(neighbour);
                }
            }
        }
    }
    return faces;
}

void shareFacePlanes(FaceRecords& a, FaceRecords& b) {
    FaceRecords* const solids[2] = {&a, &b};
    // Each solid's records in runs by face: memberStart[s][f] ... memberStart[s][f + 1] in
    // members[s] for the face whose seed is record f (an empty run for records that seed none).
    std::vector<uint32_t> memberStart[2];
    std::vector<uint32_t> members[2];
    for (int s = 0; s < 2; ++s) {
        const std::vector<uint32_t>& face = solids[s]->face;
        memberStart[s].assign(face.size() + 1, 0);
        for (const uint32_t f : face) ++memberStart[s][f + 1];
        std::partial_sum(memberStart[s].begin(), memberStart[s].end(), memberStart[s].begin());
        members[s].resize(face.size());
        std::vector<uint32_t> fill(memberStart[s].begin(), memberStart[s].end() - 1);
        for (uint32_t r = 0; r < face.size(); ++r) members[s][fill[face[r]]++] = r;
    }
    // Faces are numbered by their seed record: a's as they are, b's after a's records.
    const uint32_t offsetB = static_cast<uint32_t>(a.records.size());
    auto solidOf = [&](uint32_t f) { return f < offsetB ? 0 : 1; };
    auto seedOf = [&](uint32_t f) -> const TreeTriangle& {
        return f < offsetB ? a.records[f] : b.records[f - offsetB];
    };
    auto forMembers = [&](uint32_t f, auto&& visit) {
        const int s = solidOf(f);
        const uint32_t seed = s == 0 ? f : f - offsetB;
        for (uint32_t k = memberStart[s][seed]; k < memberStart[s][seed + 1]; ++k) {
            visit(*solids[s], members[s][k]);
        }
    };
    // Whether every corner of face `f` lies within `reach` of `plane`.
    auto liesIn = [&](uint32_t f, const TreeTriangle& plane, double reach) {
        bool inside = true;
        forMembers(f, [&](const FaceRecords& solid, uint32_t r) {
            for (const MeshVertex* corner : solid.polygons[r]->vertices) {
                inside = inside && std::fabs(planeDistance(plane, corner->position)) <= reach;
            }
        });
        return inside;
    };

    // 1. Pairs of faces, one of each solid, in one plane; groups through either solid.
    std::vector<uint32_t> parent(offsetB + b.records.size());
    std::iota(parent.begin(), parent.end(), 0u);
    auto root = [&](uint32_t i) {
        while (parent[i] != i) i = parent[i] = parent[parent[i]];
        return i;
    };
    std::vector<uint32_t> joined;  // the faces of some pair, each once
    std::vector<uint8_t> isJoined(parent.size(), 0);
    auto join = [&](uint32_t f) {
        if (!isJoined[f]) joined.push_back(f);
        isJoined[f] = 1;
    };
    for (uint32_t j = 0; j < b.records.size(); ++j) {
        if (b.face[j] != j) continue;
        const TreeTriangle& pj = b.records[j];
        for (uint32_t i = 0; i < a.records.size(); ++i) {
            if (a.face[i] != i) continue;
            const TreeTriangle& pi = a.records[i];
            if (std::fabs(dot(pi.normal, pj.normal)) < facePlaneCosine) continue;
            if (std::fabs(planeDistance(pi, pj.a)) > facePairReach) continue;
            if (samePlane(pi, pj)) continue;  // nothing to reconcile
            if (!liesIn(offsetB + j, pi, facePairReach) && !liesIn(i, pj, facePairReach)) {
                continue;
            }
            parent[root(offsetB + j)] = root(i);
            join(i);
            join(offsetB + j);
        }
    }
    if (joined.empty()) return;

    // 2. Each group: the fitted plane, if every corner lies within the tolerance of it.
    std::sort(joined.begin(), joined.end(),  // by group, in face order within one
              [&](uint32_t p, uint32_t q) {
                  const uint32_t rp = root(p);
                  const uint32_t rq = root(q);
                  return rp != rq ? rp < rq : p < q;
              });
    for (std::size_t first = 0; first < joined.size();) {
        std::size_t last = first + 1;
        while (last < joined.size() && root(joined[last]) == root(joined[first])) ++last;
        const std::vector<uint32_t> group(joined.begin() + static_cast<std::ptrdiff_t>(first),
                                          joined.begin() + static_cast<std::ptrdiff_t>(last));
        first = last;
        const Vec3d reference = seedOf(group[0]).normal;
        Vec3d normalSum{0, 0, 0};
        Vec3d centreSum{0, 0, 0};
        double areaSum = 0;
        for (const uint32_t f : group) {
            forMembers(f, [&](const FaceRecords& solid, uint32_t r) {
                const TreeTriangle& record = solid.records[r];
                Vec3d own = cross(subtract(record.b, record.a), subtract(record.c, record.a));
                if (dot(own, reference) < 0) own = scaled(own, -1.0);
                const double area = std::sqrt(dot(own, own));
                normalSum = add(normalSum, own);
                centreSum =
                    add(centreSum, scaled(add(add(record.a, record.b), record.c), area / 3));
                areaSum += area;
            });
        }
        const double length = std::sqrt(dot(normalSum, normalSum));
        if (!(length > 0) || !(areaSum > 0)) continue;
        // The least-squares plane of all the corners, measured as heights over the plane of the
        // area-weighted normal through the centre.
        PlaneFit fit(scaled(normalSum, 1.0 / length), scaled(centreSum, 1.0 / areaSum));
        for (const uint32_t f : group) {
            forMembers(f, [&](const FaceRecords& solid, uint32_t r) {
                for (const MeshVertex* corner : solid.polygons[r]->vertices)
                    fit.addPoint(corner->position);
            });
        }
        const std::optional<TreeTriangle> fitted = fit.plane();
        if (!fitted) continue;
        bool fits = true;
        for (const uint32_t f : group) fits = fits && liesIn(f, *fitted, facePlaneFitTolerance);
        if (!fits) continue;
        for (const uint32_t f : group) {
            const double side = dot(seedOf(f).normal, reference) < 0 ? -1.0 : 1.0;
            forMembers(f, [&](FaceRecords& solid, uint32_t r) {
                TreeTriangle& record = solid.records[r];
                record.normal = scaled(fitted->normal, side);
                record.offset = side * fitted->offset;
                record.planePoint = fitted->planePoint;
                record.rawNormal = record.normal;
            });
        }
    }
}

}  // namespace solimbra
