/*
 * Generates a closed slab with T-junctions as plain data and converts such data to and from arena
 * meshes. The slab's faces are laid on a shared integer lattice, where a builder merges equal
 * corners within a face and splits quads into triangles; the vertex numbers are then shuffled. One
 * random generator runs through both cut faces and the shuffle, so the order of those calls is
 * part of what a seed produces.
 */
#include "cleanup_meshes.h"

#include <array>
#include <map>
#include <random>
#include <tuple>
#include <utility>

#include "mesh/geometry_arena.h"

namespace solimbra::bench {
namespace {

constexpr double kHalfWidth = 100.0;  // the slab spans -100 ... 100 in x and z
constexpr double kHalfHeight = 5.0;   // and -5 ... 5 in y
// Must be divisible by each number of cuts cutFace uses (1, 2 and 4), or the squares would not
// fill their cell.
constexpr int kLatticePerCell = 4;    // the finest cut is 4 x 4 squares per cell

double dot(const Vec3d& a, const Vec3d& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// Collects vertices (one record per face and lattice point) and triangles.
class SlabBuilder {
public:
    explicit SlabBuilder(int latticeSide) : latticeSide_(latticeSide) {}

    // Coordinate of lattice line i across the slab's width.
    double across(int i) const {
        return -kHalfWidth + 2.0 * kHalfWidth * static_cast<double>(i) / latticeSide_;
    }

    // Returns the existing number when this face already has the lattice point; position, u and v
    // then go unused. Because the face is part of the key, corners on a slab edge get a separate
    // record for each face.
    int vertex(int face, int i, int j, const Vec3d& position, double u, double v) {
        const auto key = std::make_tuple(face, i, j);
        const auto found = numbers_.find(key);
        if (found != numbers_.end()) return found->second;
        const int number = static_cast<int>(data_.vertices.size());
        data_.vertices.push_back({position, u, v});
        numbers_.emplace(key, number);
        return number;
    }

    // Two triangles of the quad p0 p1 p2 p3 (a loop), wound to face `outward`; `flip` chooses the
    // other diagonal.
    void quad(std::array<int, 4> c, const Vec3d& outward, bool flip) {
        const Vec3d& p0 = data_.vertices[static_cast<std::size_t>(c[0])].position;
        const Vec3d& p1 = data_.vertices[static_cast<std::size_t>(c[1])].position;
        const Vec3d& p2 = data_.vertices[static_cast<std::size_t>(c[2])].position;
        // Swapping the second and fourth corners reverses the loop but keeps its start. On the top
        // face the corners arrive running along x, then z, whose cross product points down, so
        // they are swapped there.
        if (dot(cross(subtract(p1, p0), subtract(p2, p0)), outward) < 0.0) std::swap(c[1], c[3]);
        // Rotating the loop by one keeps the winding: corners 0 1 2 3 give triangles 012 and 023,
        // or 123 and 130 when flipped.
        if (flip) c = {c[1], c[2], c[3], c[0]};
        data_.polygons.push_back({c[0], c[1], c[2]});
        data_.polygons.push_back({c[0], c[2], c[3]});
    }

    // Moves the data out while numbers_ keeps its entries, so call it last: a later vertex call
    // could return a number that no longer has a record.
    MeshData take() { return std::move(data_); }

private:
    int latticeSide_;
    MeshData data_;
    std::map<std::tuple<int, int, int>, int> numbers_;
};

// One face of the slab (top or bottom): cells cut at random.
void cutFace(SlabBuilder& b, int face, double y, int cellsPerSide, std::mt19937& random) {
    const Vec3d outward{0, y > 0 ? 1.0 : -1.0, 0};
    auto corner = [&](int i, int j) {
        const double x = b.across(i), z = b.across(j);
        return b.vertex(face, i, j, {x, y, z}, (x + kHalfWidth) / (2 * kHalfWidth),
                        (z + kHalfWidth) / (2 * kHalfWidth));
    };
    for (int a = 0; a < cellsPerSide; ++a) {
        for (int c = 0; c < cellsPerSide; ++c) {
            // Takes the generator's raw output, which the C++ standard fixes, whereas the results
            // of the library's distributions may differ between implementations.
            const unsigned roll = random() % 20;
            // A cell yields 2, 8 or 32 triangles, on average 0.5 * 2 + 0.35 * 8 + 0.15 * 32 = 8.6.
            const int cuts = roll < 10 ? 1 : roll < 17 ? 2 : 4;  // 50 %, 35 %, 15 %
            const int step = kLatticePerCell / cuts;
            for (int s = 0; s < cuts; ++s) {
                for (int t = 0; t < cuts; ++t) {
                    const int i0 = a * kLatticePerCell + s * step, i1 = i0 + step;
                    const int j0 = c * kLatticePerCell + t * step, j1 = j0 + step;
                    b.quad({corner(i0, j0), corner(i1, j0), corner(i1, j1), corner(i0, j1)},
                           outward, (s + t + a + c) % 2 == 1);
                }
            }
        }
    }
}

// One side of the slab: a quad per boundary cell. `alongX` sides lie in a plane z = const.
void side(SlabBuilder& b, int face, bool alongX, double level, int cellsPerSide) {
    const Vec3d outward =
        alongX ? Vec3d{0, 0, level > 0 ? 1.0 : -1.0} : Vec3d{level > 0 ? 1.0 : -1.0, 0, 0};
    // The second lattice index is just 0 for the bottom edge and 1 for the top one.
    auto corner = [&](int i, int top) {
        const double w = b.across(i);
        const double y = top ? kHalfHeight : -kHalfHeight;
        const Vec3d p = alongX ? Vec3d{w, y, level} : Vec3d{level, y, w};
        return b.vertex(face, i, top, p, (w + kHalfWidth) / (2 * kHalfWidth),
                        (y + kHalfHeight) / (2 * kHalfHeight));
    };
    for (int a = 0; a < cellsPerSide; ++a) {
        // Uses only whole-cell lattice lines, so finer corners of the top and bottom faces lie
        // inside this quad's edges.
        const int i0 = a * kLatticePerCell, i1 = i0 + kLatticePerCell;
        b.quad({corner(i0, 0), corner(i1, 0), corner(i1, 1), corner(i0, 1)}, outward, a % 2 == 1);
    }
}

// Renumbers the vertices in a random order.
void shuffleVertices(MeshData& data, std::mt19937& random) {
    const std::size_t n = data.vertices.size();
    std::vector<int32_t> newNumber(n);
    for (std::size_t i = 0; i < n; ++i) newNumber[i] = static_cast<int32_t>(i);
    // Fisher-Yates shuffle: entry i - 1 swaps with one of the entries 0 to i - 1, so newNumber
    // stays a permutation and no two vertices share a number.
    for (std::size_t i = n; i > 1; --i) std::swap(newNumber[i - 1], newNumber[random() % i]);
    std::vector<MeshData::Vertex> shuffled(n);
    for (std::size_t i = 0; i < n; ++i)
        shuffled[static_cast<std::size_t>(newNumber[i])] = data.vertices[i];
    data.vertices = std::move(shuffled);
    // Corners go through the same table as the records; their order within a polygon, and so its
    // winding, is unchanged.
    for (auto& polygon : data.polygons) {
        for (int32_t& corner : polygon) corner = newNumber[static_cast<std::size_t>(corner)];
    }
}

}  // namespace

PolygonMesh& MeshData::build() const {
    PolygonMesh& mesh = *newMesh();
    mesh.vertices.reserve(vertices.size());
    for (const Vertex& v : vertices) {
        MeshVertex* record = newVertex();
        // Set before the push, so index equals the vertex's place in the list, which MeshData::of
        // relies on.
        record->index = static_cast<int32_t>(mesh.vertices.size());
        record->position = v.position;
        record->u = v.u;
        record->v = v.v;
        mesh.vertices.push_back(record);
    }
    mesh.polygons.reserve(polygons.size());
    for (const auto& corners : polygons) {
        MeshPolygon* polygon = newPolygon();
        for (int32_t i : corners) {
            MeshVertex* vertex = mesh.vertices[static_cast<std::size_t>(i)];
            polygon->vertices.push_back(vertex);
            // Counts one reference per polygon corner, so a vertex shared by three triangles gets
            // three.
            ++vertex->refCount;
        }
        mesh.polygons.push_back(polygon);
    }
    return mesh;
}

MeshData MeshData::of(const PolygonMesh& mesh) {
    MeshData data;
    for (const MeshVertex* v : mesh.vertices) data.vertices.push_back({v->position, v->u, v->v});
    for (const MeshPolygon* polygon : mesh.polygons) {
        std::vector<int32_t> corners;
        // Stores index as the place in data.vertices; if the mesh's numbering had gaps or another
        // order, corners would point at the wrong vertices.
        for (const MeshVertex* corner : polygon->vertices) corners.push_back(corner->index);
        data.polygons.push_back(std::move(corners));
    }
    return data;
}

MeshData tJunctionSlab(int cellsPerSide, uint32_t seed) {
    std::mt19937 random(seed);
    SlabBuilder b(cellsPerSide * kLatticePerCell);
    // The bottom face continues the random sequence where the top one stopped, so the two are cut
    // independently.
    cutFace(b, 0, kHalfHeight, cellsPerSide, random);
    cutFace(b, 1, -kHalfHeight, cellsPerSide, random);
    side(b, 2, true, -kHalfWidth, cellsPerSide);
    side(b, 3, true, kHalfWidth, cellsPerSide);
    side(b, 4, false, -kHalfWidth, cellsPerSide);
    side(b, 5, false, kHalfWidth, cellsPerSide);
    MeshData data = b.take();
    shuffleVertices(data, random);
    return data;
}

}  // namespace solimbra::bench
