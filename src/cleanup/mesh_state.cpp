// The exact snapshot of a mesh's clean-up state.
#include "cleanup/mesh_state.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <functional>
#include <utility>

namespace solimbra {
namespace {

void appendBits(std::vector<uint64_t>& fields, const Vec3d& v) {
    fields.push_back(std::bit_cast<uint64_t>(v.x));
    fields.push_back(std::bit_cast<uint64_t>(v.y));
    fields.push_back(std::bit_cast<uint64_t>(v.z));
}

void appendVertex(std::vector<uint64_t>& fields, const MeshVertex& vertex) {
    // The index fills the upper 32 bits and refCount the lower 32. Passing refCount through
    // uint32_t keeps a negative count from sign-extending over the index: index 2 with refCount -1
    // gives 0x00000002FFFFFFFF.
    fields.push_back(static_cast<uint64_t>(static_cast<uint32_t>(vertex.index)) << 32 |
                     static_cast<uint32_t>(vertex.refCount));
    appendBits(fields, vertex.position);
    appendBits(fields, vertex.normal);
    fields.push_back(std::bit_cast<uint64_t>(vertex.u));
    fields.push_back(std::bit_cast<uint64_t>(vertex.v));
}

// For each entry of the list, the position of the first entry that holds the same record.
std::vector<uint64_t> firstEntries(const std::vector<MeshPolygon*>& polygons) {
    std::vector<std::pair<const MeshPolygon*, uint64_t>> byRecord;
    byRecord.reserve(polygons.size());
    for (std::size_t i = 0; i < polygons.size(); ++i) byRecord.push_back({polygons[i], i});
    // Sorting by record and then by position puts the earliest entry of each record at the head of
    // its run. std::less is used because the built-in < on unrelated pointers has no guaranteed
    // order.
    std::sort(byRecord.begin(), byRecord.end(), [](const auto& a, const auto& b) {
        if (a.first != b.first) return std::less<const MeshPolygon*>()(a.first, b.first);
        return a.second < b.second;
    });
    std::vector<uint64_t> first(polygons.size());
    for (std::size_t i = 0; i < byRecord.size(); ++i) {
        const bool startsRun = i == 0 || byRecord[i].first != byRecord[i - 1].first;
        // Later entries of a run copy the value of the entry before them, so the head's position
        // passes down the run. A list A, B, A gives 0, 1, 0, whichever address sorts first.
        first[byRecord[i].second] = startsRun ? byRecord[i].second : first[byRecord[i - 1].second];
    }
    return first;
}

}  // namespace

MeshState::MeshState(const PolygonMesh& mesh) {
    fields_.push_back(mesh.polygons.size());
    const std::vector<uint64_t> first = firstEntries(mesh.polygons);
    for (std::size_t entry = 0; entry < mesh.polygons.size(); ++entry) {
        const MeshPolygon* polygon = mesh.polygons[entry];
        // All ones marks a null entry; no list position can reach that value.
        fields_.push_back(polygon ? first[entry] : ~uint64_t{0});
        if (!polygon) continue;
        fields_.push_back(polygon->vertices.size());
        appendBits(fields_, polygon->normal);
        for (const MeshVertex* corner : polygon->vertices) {
            // A null corner is recorded here but adds no fields, so equal records_ also means the
            // gaps in fields_ fall at the same corners.
            records_.push_back(corner);
            if (corner) appendVertex(fields_, *corner);
        }
    }
    // The sizes stored in fields_ fix where each polygon's corners end and the vertex list begins,
    // in both flat arrays.
    fields_.push_back(mesh.vertices.size());
    for (const MeshVertex* vertex : mesh.vertices) {
        records_.push_back(vertex);
        if (vertex) appendVertex(fields_, *vertex);
    }
}

}  // namespace solimbra
