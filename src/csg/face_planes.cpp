#include "csg/face_planes.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numeric>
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
        const int exponent = std::isfinite(twiceArea) && twiceArea > 0 ? std::ilogb(twiceArea) : -1075;
        bucketOf[i] = static_cast<uint32_t>(exponents - 1 - std::clamp(exponent + 1075, 0, exponents - 1));
        ++start[bucketOf[i] + 1];
    }
    std::partial_sum(start.begin(), start.end(), start.begin());
    std::vector<uint32_t> order(records.size());
    for (uint32_t i = 0; i < records.size(); ++i) order[start[bucketOf[i]]++] = i;
    return order;
}

}  // namespace

std::vector<TreeTriangle> faceRecords(const PolygonMesh& mesh) {
    // 1. Every usable polygon's own record, and the vertex numbers of its corners.
    std::vector<const MeshPolygon*> polygons;
    std::vector<TreeTriangle> records;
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
    std::vector<uint8_t> placed(count, 0);
    std::vector<uint32_t> queue;
    for (const uint32_t seedIndex : largestFirst(records)) {
        if (placed[seedIndex]) continue;
        placed[seedIndex] = 1;
        const TreeTriangle seed = records[seedIndex];
        queue.assign(1, seedIndex);
        while (!queue.empty()) {
            const uint32_t member = queue.back();
            queue.pop_back();
            for (uint32_t c = firstCorner[member]; c < firstCorner[member + 1]; ++c) {
                const uint32_t v = cornerVertex[c];
                for (uint32_t k = runStart[v]; k < runStart[v + 1]; ++k) {
                    const uint32_t neighbour = around[k];
                    if (placed[neighbour] ||
                        !joinsFace(seed, records[neighbour], *polygons[neighbour])) {
                        continue;
                    }
                    placed[neighbour] = 1;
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
    return records;
}

}  // namespace solimbra
