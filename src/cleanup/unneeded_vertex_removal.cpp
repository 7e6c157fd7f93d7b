// The removal of unneeded vertices: a work list over the vertices, each vertex's polygons kept at
// hand, and the join and triangulation of a vertex's sectors (see unneeded_vertex_removal.h).
#include "cleanup/unneeded_vertex_removal.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

#include "cleanup/ear_clipping.h"
#include "cleanup/point_grid.h"
#include "cleanup/pooled_lists.h"
#include "cleanup/vertex_neighbourhood.h"
#include "mesh/geometry_arena.h"
#include "mesh/key_index.h"

namespace solimbra {
namespace {

// Polygons round a vertex up to which the early test of their rays (mayBeUnneeded) is cheaper than
// analysing the vertex's neighbourhood; most vertices have six or fewer.
constexpr std::size_t kMostRaysTested = 8;
// Vertices up to which a mesh's vertices are given the early test (measured: it saves about a
// sixth of the removal on the default scene's 88 vertices, and made a merge of 40 000 faces
// about a tenth slower).
constexpr std::size_t kMostEarlyTestedVertices = 4096;

// Vertices up to which a mesh's removal uses the working lists kept from the last such mesh.
constexpr std::size_t kMostVerticesKept = 4096;

// Relative difference allowed between the area of the new triangles and that of the loop they
// fill: rounding of the sums. Triangles that overlap, or leave part of the loop uncovered, differ
// by a whole triangle's share.
constexpr double kAreaAgreement = 1e-9;

double magnitude(double value) { return value < 0.0 ? -value : value; }

// The plane a sector is triangulated in: the axis its normal is nearest dropped, the other two
// taken in the order that keeps a loop running round the normal counter-clockwise.
struct Projection {
    int dropped = 2;
    bool flipped = false;

    explicit Projection(const Vec3d& normal) {
        const double ax = magnitude(normal.x), ay = magnitude(normal.y), az = magnitude(normal.z);
        if (ax >= ay && ax >= az) {
            dropped = 0;
            flipped = normal.x < 0.0;
        } else if (ay >= az) {
            dropped = 1;
            flipped = normal.y < 0.0;
        } else {
            flipped = normal.z < 0.0;
        }
    }
    ContourPoint operator()(const Vec3d& p) const {
        // (y, z) for x, (z, x) for y, (x, y) for z: each counter-clockwise seen from the axis.
        double u = dropped == 0 ? p.y : dropped == 1 ? p.z : p.x;
        const double v = dropped == 0 ? p.z : dropped == 1 ? p.x : p.y;
        if (flipped) u = -u;
        return {u, v, 0};
    }
};

uint64_t edgeKey(int32_t a, int32_t b) {
    const auto low = static_cast<uint64_t>(static_cast<uint32_t>(std::min(a, b)));
    const auto high = static_cast<uint64_t>(static_cast<uint32_t>(std::max(a, b)));
    return (high << 32) | low;
}

// How many triangles the polygons make: n - 2 for each of n corners.
std::size_t triangleCount(const std::vector<MeshPolygon*>& polygons) {
    std::size_t count = 0;
    for (const MeshPolygon* polygon : polygons) {
        if (polygon->vertices.size() >= 3) count += polygon->vertices.size() - 2;
    }
    return count;
}

// Whether a corner occurs twice in the loop (by record; a small loop is searched directly).
bool hasRepeatedCorner(const std::vector<MeshVertex*>& loop) {
    for (std::size_t i = 1; i < loop.size(); ++i) {
        if (std::find(loop.begin(), loop.begin() + static_cast<std::ptrdiff_t>(i), loop[i]) !=
            loop.begin() + static_cast<std::ptrdiff_t>(i))
            return true;
    }
    return false;
}

double largestMagnitude(const Vec3d& p) {
    return std::max({magnitude(p.x), magnitude(p.y), magnitude(p.z)});
}

bool isFinitePosition(const Vec3d& p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

void assignPositions(const std::vector<MeshVertex*>& vertices, std::vector<Vec3d>& positions) {
    positions.clear();
    for (const MeshVertex* v : vertices) positions.push_back(v->position);
}

// The distinct finite positions of the listed vertices, in ascending (x, y, z), each with the
// vertices there in ascending index. Vertices whose position is not finite are in none.
struct Places {
    struct Place {
        Vec3d position;
        uint32_t begin = 0;  // its vertices: vertices[begin] ... vertices[end - 1]
        uint32_t end = 0;
    };
    std::vector<Place> places;
    std::vector<uint32_t> vertices;

    // From the listed vertices' positions, by index.
    void assign(const std::vector<Vec3d>& positions) {
        places.clear();
        vertices.clear();
        keys.clear();
        for (std::size_t i = 0; i < positions.size(); ++i) {
            const Vec3d& p = positions[i];
            if (isFinitePosition(p)) keys.push_back({p.x, p.y, p.z, static_cast<uint32_t>(i)});
        }
        std::sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) {
            return std::tie(a.x, a.y, a.z, a.index) < std::tie(b.x, b.y, b.z, b.index);
        });
        for (std::size_t k = 0; k < keys.size(); ++k) {
            const Key& key = keys[k];
            if (k == 0 || key.x != keys[k - 1].x || key.y != keys[k - 1].y ||
                key.z != keys[k - 1].z)
                places.push_back({{key.x, key.y, key.z}, static_cast<uint32_t>(k), 0});
            vertices.push_back(key.index);
            places.back().end = static_cast<uint32_t>(k + 1);
        }
    }

private:
    struct Key {
        double x, y, z;
        uint32_t index;
    };
    std::vector<Key> keys;  // working list, kept for the next assign
};

// The vertices that lie on an edge without being its ends (to kFlatTolerance of the segment,
// strictly between its ends): a grid over the vertex positions hands out the candidates near it.
class VerticesOnEdges {
public:
    // `positions` are the listed vertices', by index, and `reach` their largest coordinate
    // magnitudes (negative where a position is not finite); the caller keeps `places`,
    // `positions` and `reach` for as long as it asks.
    VerticesOnEdges(const Places& places, const std::vector<Vec3d>& positions,
                    const std::vector<double>& reach)
        : places_(places), positions_(positions), reach_(reach) {}

    // Before the first search on a mesh, once `places` and `positions` hold its vertices.
    void start(const PolygonMesh& mesh) {
        vertexCount_ = mesh.vertices.size();
        grid_.reset();
        if (vertexCount_ > kScannedVertices)
            grid_.emplace(positions_, medianEdgeExtent(mesh.polygons));
    }

    // Calls found(i) for every listed vertex i on the segment between vertices a and b other
    // than a and b.
    template <class Found>
    void forEachOn(uint32_t a, uint32_t b, const Found& found) {
        const Vec3d& p = positions_[a];
        const Vec3d& q = positions_[b];
        if (!(reach_[a] >= 0.0 && reach_[b] >= 0.0)) return;
        const double ends = std::max(reach_[a], reach_[b]);
        // A vertex on the segment lies within the tolerance of it; twice that covers the rounding
        // of the box corners.
        const double tolerance = kFlatTolerance * ends;
        const double margin = 2.0 * tolerance;
        // The segment's box, widened by the margin: what lies outside is too far to be on it.
        const Vec3d lo{std::min(p.x, q.x) - margin, std::min(p.y, q.y) - margin,
                       std::min(p.z, q.z) - margin};
        const Vec3d hi{std::max(p.x, q.x) + margin, std::max(p.y, q.y) + margin,
                       std::max(p.z, q.z) + margin};
        auto test = [&](uint32_t i) {
            const Vec3d& r = positions_[i];
            if (i == a || i == b || r.x < lo.x || r.x > hi.x || r.y < lo.y || r.y > hi.y ||
                r.z < lo.z || r.z > hi.z)
                return;
            if (liesOnSegment(positions_[i], p, q, tolerance)) found(i);
        };
        if (!grid_) {
            forEachOnFew(p, q, lo, hi, tolerance, found);
            return;
        }
        cells_.clear();
        const double mostPieces = static_cast<double>(vertexCount_) / kCellsPerScannedVertex;
        if (!grid_->appendCellsAlong(p, q, margin, mostPieces, cells_)) {
            for (uint32_t i = 0; i < vertexCount_; ++i) test(i);
            return;
        }
        for (const GridCell& cell : cells_) {
            for (const uint32_t item : grid_->itemsIn(cell)) test(item);
        }
    }

private:
    // Without a grid: the places in the box, picked from the places sorted by x by a binary
    // search, are tested once for all their vertices, and those found are handed out in
    // ascending (x, index). A vertex at an end's position is never strictly between the ends, so
    // a and b themselves are never found.
    template <class Found>
    void forEachOnFew(const Vec3d& p, const Vec3d& q, const Vec3d& lo, const Vec3d& hi,
                      double tolerance, const Found& found) {
        const auto& places = places_.places;
        const auto first = std::lower_bound(
            places.begin(), places.end(), lo.x,
            [](const Places::Place& place, double x) { return place.position.x < x; });
        foundHere_.clear();
        for (auto at = first; at != places.end() && at->position.x <= hi.x; ++at) {
            const Vec3d& r = at->position;
            // Non-short-circuit: whether a place is in the box is hard to foresee.
            if (!((r.y >= lo.y) & (r.y <= hi.y) & (r.z >= lo.z) & (r.z <= hi.z))) continue;
            if (!liesOnSegment(r, p, q, tolerance)) continue;
            for (uint32_t k = at->begin; k < at->end; ++k)
                foundHere_.push_back({r.x, places_.vertices[k]});
        }
        if (foundHere_.size() > 1) std::sort(foundHere_.begin(), foundHere_.end());
        for (const auto& [x, i] : foundHere_) found(i);
    }

    // Grid cells along an edge cost about as much to look up as this many vertices cost to test.
    static constexpr double kCellsPerScannedVertex = 8.0;
    // Up to this many vertices, picking an edge's candidates from a list sorted by x is cheaper
    // than building and asking a grid.
    static constexpr std::size_t kScannedVertices = 512;

    std::size_t vertexCount_ = 0;
    const Places& places_;
    const std::vector<Vec3d>& positions_;
    const std::vector<double>& reach_;
    std::optional<PointGrid> grid_;
    std::vector<GridCell> cells_;
    std::vector<std::pair<double, uint32_t>> foundHere_;  // without a grid: (x, index) found
};

// One removal on a mesh: start, then run. Its lists keep their storage from mesh to mesh.
class UnneededVertexRemoval {
public:
    UnneededVertexRemoval() : onEdges_(places_, positions_, reach_) {}
    void start(PolygonMesh& mesh, UnneededVertices kinds);
    int run();

private:
    // A sector's replacement: the triangles of its loop (newTriangles_[trianglesBegin] up to
    // newTriangles_[trianglesEnd]), and for a straight corner the segment that now runs past it
    // with the points removed along it (removedPoints_[removed.begin] up to removed.end).
    struct PointRun {
        uint32_t begin = 0;
        uint32_t end = 0;
    };
    struct Replacement {
        std::size_t trianglesBegin = 0;
        std::size_t trianglesEnd = 0;
        uint64_t straightened = 0;
        PointRun removed;
    };
    struct EdgeKeyHash {
        uint64_t operator()(uint64_t key) const {
            key ^= key >> 33;
            key *= 0xff51afd7ed558ccdull;
            return key ^ (key >> 33);
        }
    };

    bool listed(const MeshVertex* v) const {
        return v->index >= 0 && static_cast<std::size_t>(v->index) < mesh_->vertices.size() &&
               mesh_->vertices[static_cast<std::size_t>(v->index)] == v;
    }
    bool wanted(VertexRole role) const {
        if (role == VertexRole::Inner) return kinds_ != UnneededVertices::Straight;
        if (role == VertexRole::Straight) return kinds_ != UnneededVertices::Inner;
        return false;
    }
    void addPolygon(MeshPolygon* polygon, bool joinable);
    void dropPolygon(uint32_t slot);
    void pruneStar(std::size_t vertex);
    void pruneCornersAt(uint32_t place);
    bool isMatched(uint32_t from, uint32_t to);
    void findPassedVertices(uint32_t slot, bool revisit);
    void visit(const MeshVertex* v);
    bool mayGo(uint32_t v);
    bool tryToRemove(MeshVertex* v);
    bool replace(const Sector& sector, const MeshVertex* v, Replacement& out);

    PolygonMesh* mesh_ = nullptr;
    UnneededVertices kinds_ = UnneededVertices::Both;
    std::vector<MeshPolygon*> slots_;  // the polygons, by slot; null once replaced
    // How many polygons have been replaced, and per listed vertex that count when its star and
    // the corners at its place were last rid of replaced polygons: a list that has seen no
    // replacement since is not walked again.
    uint32_t dropped_ = 0;
    std::vector<uint32_t> starPrunedAt_;
    std::vector<uint32_t> cornersPrunedAt_;
    std::vector<char> joinable_;  // per slot: every corner is in the vertex list
    // Per joinable slot, its corners' indices: cornerPool_[cornersFrom_[slot]] up to
    // cornerPool_[cornersFrom_[slot + 1]]; and per listed vertex its position and largest
    // coordinate magnitude (negative when not finite). The test whether a vertex may go at all
    // reads these flat lists rather than the records.
    std::vector<uint32_t> cornerPool_;
    std::vector<uint32_t> cornersFrom_;
    std::vector<Vec3d> positions_;
    std::vector<double> reach_;
    // Per listed vertex: the slots that use it, in ascending order; a slot replaced since is null
    // in slots_ and leaves the list when the vertex is next taken from the work list.
    PooledLists<uint32_t> stars_;
    // The listed vertices by position. Faces that meet at a crease often have vertices of their
    // own, so one position may have several.
    Places places_;
    // Per listed vertex: the first vertex at exactly its position (itself when its position is
    // not finite); per such first vertex, the polygon corners at that position, each as its slot
    // and where the edge into it comes from: the first vertex at that position, or kElsewhere
    // when the corner before it is not listed or its position not finite.
    std::vector<uint32_t> placeOf_;
    struct EdgeInto {
        uint32_t slot = 0;
        uint32_t from = 0;
        uint32_t corner = 0;
    };
    static constexpr uint32_t kElsewhere = 0xFFFFFFFFu;
    PooledLists<EdgeInto> cornersAt_;
    // Per listed vertex: the polygon edges that pass through it, as (slot, edge's first corner);
    // per slot, the other way round: the listed vertices that its edges pass.
    PooledLists<std::pair<uint32_t, int>> passing_;
    PooledLists<int32_t> passes_;
    VerticesOnEdges onEdges_;
    // The vertices to visit, by index, first in first out: a ring as long as the vertex list,
    // since a vertex waits in it at most once.
    std::vector<int32_t> queue_;
    std::size_t queueFront_ = 0;
    std::size_t queueLength_ = 0;
    std::vector<char> queued_;
    // Points removed along an edge that a straight-corner removal made, by the edge's two ends:
    // each edge's run of removedPoints_, found through the index of edges.
    std::vector<Vec3d> removedPoints_;
    std::vector<PointRun> removedAlong_;
    KeyIndex<uint64_t, EdgeKeyHash> straightenedEdges_;
    // Working storage, kept from vertex to vertex.
    std::vector<StarPolygon> star_;
    std::vector<FanRays> rays_;
    VertexNeighbourhood around_;
    std::vector<Replacement> replacements_;
    std::vector<MeshPolygon*> newTriangles_;
    std::vector<const Sector*> replaced_;
    std::vector<MeshVertex*> loop_;
    Contour contour_;
    std::vector<int> triangles_;
    std::vector<MeshPolygon*> remaining_;  // the polygons left at the end
};

void UnneededVertexRemoval::start(PolygonMesh& mesh, UnneededVertices kinds) {
    mesh_ = &mesh;
    kinds_ = kinds;
    const std::size_t vertexCount = mesh.vertices.size();
    std::size_t corners = 0;
    for (const MeshPolygon* polygon : mesh.polygons) corners += polygon->vertices.size();
    dropped_ = 0;
    starPrunedAt_.assign(vertexCount, 0);
    cornersPrunedAt_.assign(vertexCount, 0);
    assignPositions(mesh.vertices, positions_);
    places_.assign(positions_);
    onEdges_.start(mesh);
    queue_.assign(vertexCount, 0);
    queueFront_ = 0;
    queueLength_ = 0;
    queued_.assign(vertexCount, 0);
    removedPoints_.clear();
    removedAlong_.clear();
    straightenedEdges_.reset();
    // Room for the first polygons' corners and as many again for the triangles that replace them.
    stars_.reset(vertexCount, 2 * corners);
    // T-junctions are few: room for one per vertex, in either direction.
    passing_.reset(vertexCount, vertexCount);
    passes_.reset(0, vertexCount);
    passes_.reserveOwners(2 * mesh.polygons.size());
    slots_.clear();
    slots_.reserve(2 * mesh.polygons.size());
    joinable_.clear();
    joinable_.reserve(2 * mesh.polygons.size());
    cornerPool_.clear();
    cornerPool_.reserve(2 * corners);
    cornersFrom_.clear();
    cornersFrom_.reserve(2 * mesh.polygons.size() + 1);
    cornersFrom_.push_back(0);
    reach_.clear();
    for (const Vec3d& p : positions_)
        reach_.push_back(isFinitePosition(p) ? largestMagnitude(p) : -1.0);
    cornersAt_.reset(vertexCount, corners);
    placeOf_.resize(vertexCount);
    for (std::size_t i = 0; i < vertexCount; ++i) placeOf_[i] = static_cast<uint32_t>(i);
    for (const Places::Place& place : places_.places) {
        for (uint32_t k = place.begin; k < place.end; ++k)
            placeOf_[places_.vertices[k]] = places_.vertices[place.begin];
    }
    for (MeshPolygon* polygon : mesh.polygons) {
        const bool joinable = polygon->vertices.size() >= 3 &&
                              std::all_of(polygon->vertices.begin(), polygon->vertices.end(),
                                          [this](const MeshVertex* c) { return listed(c); });
        addPolygon(polygon, joinable);
    }
    for (uint32_t slot = 0; slot < slots_.size(); ++slot) findPassedVertices(slot, false);
}

void UnneededVertexRemoval::addPolygon(MeshPolygon* polygon, bool joinable) {
    const auto slot = static_cast<uint32_t>(slots_.size());
    slots_.push_back(polygon);
    joinable_.push_back(joinable ? 1 : 0);
    passes_.addOwner();
    for (const MeshVertex* corner : polygon->vertices) {
        if (!listed(corner)) continue;
        const auto i = static_cast<std::size_t>(corner->index);
        if (stars_.empty(i) || stars_.back(i) != slot) stars_.append(i, slot);
    }
    const auto& corners = polygon->vertices;
    if (joinable) {
        for (const MeshVertex* corner : corners)
            cornerPool_.push_back(static_cast<uint32_t>(corner->index));
    }
    cornersFrom_.push_back(static_cast<uint32_t>(cornerPool_.size()));
    for (std::size_t k = 0; k < corners.size(); ++k) {
        if (!listed(corners[k])) continue;
        const MeshVertex* before = corners[k == 0 ? corners.size() - 1 : k - 1];
        const uint32_t from =
            listed(before) && reach_[static_cast<std::size_t>(before->index)] >= 0.0
                ? placeOf_[static_cast<std::size_t>(before->index)]
                : kElsewhere;
        cornersAt_.append(placeOf_[static_cast<std::size_t>(corners[k]->index)],
                          {slot, from, static_cast<uint32_t>(k)});
    }
}

bool UnneededVertexRemoval::isMatched(uint32_t from, uint32_t to) {
    // Some polygon runs from a vertex at `to`'s position to one at `from`'s: the polygon corners
    // at `from`'s position are searched.
    // Two finite positions are equal exactly when they are one place; otherwise the positions
    // are compared.
    const Vec3d& back = positions_[to];
    const uint32_t backPlace = reach_[to] >= 0.0 ? placeOf_[to] : kElsewhere;
    // Replaced polygons' corners leave the list here, as they do the stars.
    pruneCornersAt(placeOf_[from]);
    for (const EdgeInto& edge : cornersAt_.of(placeOf_[from])) {
        if (backPlace != kElsewhere && edge.from != kElsewhere) {
            if (edge.from == backPlace) return true;
            continue;
        }
        const auto& corners = slots_[edge.slot]->vertices;
        const Vec3d& before =
            corners[edge.corner == 0 ? corners.size() - 1 : edge.corner - 1]->position;
        if (before.x == back.x && before.y == back.y && before.z == back.z) return true;
    }
    return false;
}

void UnneededVertexRemoval::findPassedVertices(uint32_t slot, bool revisit) {
    if (!joinable_[slot]) return;
    // The vertices its edges pass (T-junctions), which are not its corners. An edge that a
    // neighbour runs back along (between the same positions) has that neighbour beside it:
    // nothing else lies on it.
    const uint32_t* corners = cornerPool_.data() + cornersFrom_[slot];
    const uint32_t* cornersEnd = cornerPool_.data() + cornersFrom_[slot + 1];
    const auto n = static_cast<std::size_t>(cornersEnd - corners);
    for (std::size_t k = 0; k < n; ++k) {
        const uint32_t from = corners[k];
        const uint32_t to = corners[k + 1 == n ? 0 : k + 1];
        if (isMatched(from, to)) continue;
        onEdges_.forEachOn(from, to, [&](uint32_t v) {
            if (std::find(corners, cornersEnd, v) != cornersEnd) return;
            passing_.append(v, {slot, static_cast<int>(k)});
            passes_.append(slot, static_cast<int32_t>(v));
            if (revisit) visit(mesh_->vertices[v]);
        });
    }
}

void UnneededVertexRemoval::dropPolygon(uint32_t slot) {
    // The vertices it passed lose a polygon of their neighbourhood: each may go now.
    for (const int32_t passed : passes_.of(slot))
        visit(mesh_->vertices[static_cast<std::size_t>(passed)]);
    slots_[slot] = nullptr;
    ++dropped_;
}

void UnneededVertexRemoval::pruneStar(std::size_t vertex) {
    if (starPrunedAt_[vertex] == dropped_) return;
    starPrunedAt_[vertex] = dropped_;
    stars_.removeIf(vertex, [this](uint32_t slot) { return slots_[slot] == nullptr; });
}

void UnneededVertexRemoval::pruneCornersAt(uint32_t place) {
    if (cornersPrunedAt_[place] == dropped_) return;
    cornersPrunedAt_[place] = dropped_;
    cornersAt_.removeIf(place,
                        [this](const EdgeInto& edge) { return slots_[edge.slot] == nullptr; });
}

void UnneededVertexRemoval::visit(const MeshVertex* v) {
    const auto i = static_cast<std::size_t>(v->index);
    if (queued_[i]) return;
    queued_[i] = 1;
    std::size_t back = queueFront_ + queueLength_++;
    if (back >= queue_.size()) back -= queue_.size();
    queue_[back] = v->index;
}

int UnneededVertexRemoval::run() {
    for (const MeshVertex* v : mesh_->vertices) {
        if (!stars_.empty(static_cast<std::size_t>(v->index))) visit(v);
    }
    // On a large mesh most vertices can go, and the flat lists the early test reads no longer
    // stay in the cache beside the records the analysis reads: the test then costs more than the
    // analyses it saves.
    const bool earlyTest = mesh_->vertices.size() <= kMostEarlyTestedVertices;
    int removed = 0;
    while (queueLength_ > 0) {
        const auto i = static_cast<std::size_t>(queue_[queueFront_]);
        if (++queueFront_ == queue_.size()) queueFront_ = 0;
        --queueLength_;
        queued_[i] = 0;
        // Polygons replaced since the vertex was last looked at leave its star, which would
        // otherwise grow with every polygon that ever used it; both tests below read it.
        pruneStar(i);
        if ((!earlyTest || mayGo(static_cast<uint32_t>(i))) && tryToRemove(mesh_->vertices[i]))
            ++removed;
    }
    // Where T-junctions inside a fan became corners of its joined polygon, its triangles can
    // outnumber the polygons they replace; in all, removing ends with fewer triangles, but
    // should the count have grown, the mesh is left as it came (its polygon records are intact).
    std::vector<MeshPolygon*>& polygons = remaining_;
    polygons.clear();
    for (MeshPolygon* polygon : slots_) {
        if (polygon) polygons.push_back(polygon);
    }
    if (triangleCount(polygons) > triangleCount(mesh_->polygons)) return 0;
    mesh_->polygons.assign(polygons.begin(), polygons.end());
    return removed;
}

bool UnneededVertexRemoval::mayGo(uint32_t vi) {
    // The rays of every polygon round vertex vi, and the analysis's tolerance; false wherever
    // the analysis would find it needed for a reason seen on the way (a polygon that cannot be
    // joined, uses it twice or not at all, or has a corner whose position is not finite). Only
    // flat lists are read: most vertices end here, and their records stay untouched.
    rays_.clear();
    double largest = 0.0;
    auto addRays = [&](uint32_t slot, int passingEdge) {
        const uint32_t* corners = cornerPool_.data() + cornersFrom_[slot];
        const std::size_t n = cornersFrom_[slot + 1] - cornersFrom_[slot];
        if (n < 3) return false;
        std::size_t at = n;  // where v is among the corners
        for (std::size_t k = 0; k < n; ++k) {
            const double reach = reach_[corners[k]];
            if (!(reach >= 0.0)) return false;
            largest = std::max(largest, reach);
            if (corners[k] != vi) continue;
            if (at != n) return false;
            at = k;
        }
        // A polygon that v passes gives the ends of that edge, v being none of its corners.
        const bool passing = passingEdge >= 0;
        if (passing && (at != n || static_cast<std::size_t>(passingEdge) >= n)) return false;
        if (!passing && at == n) return false;
        if (passing) at = static_cast<std::size_t>(passingEdge);
        const uint32_t before = passing ? corners[at] : corners[at == 0 ? n - 1 : at - 1];
        const uint32_t after = corners[at + 1 == n ? 0 : at + 1];
        rays_.push_back({mesh_->vertices[before], mesh_->vertices[after], positions_[before],
                         positions_[after]});
        return true;
    };
    for (const uint32_t slot : stars_.of(vi)) {
        if (!joinable_[slot] || !addRays(slot, -1)) return false;
    }
    if (rays_.empty()) return false;
    for (const auto& [slot, edge] : passing_.of(vi)) {
        if (slots_[slot] && !addRays(slot, edge)) return false;
    }
    // The test pairs every ray with every other: on a wide fan the analysis, which orders the
    // fan by comparing records, costs less.
    if (rays_.size() > kMostRaysTested) return true;
    return mayBeUnneeded(positions_[vi], rays_, kFlatTolerance * largest);
}

bool UnneededVertexRemoval::tryToRemove(MeshVertex* v) {
    star_.clear();
    for (const uint32_t slot : stars_.of(static_cast<std::size_t>(v->index))) {
        if (!joinable_[slot]) return false;
        star_.push_back({slot, slots_[slot], -1});
    }
    if (star_.empty()) return false;
    for (const auto& [slot, edge] : passing_.of(static_cast<std::size_t>(v->index))) {
        if (slots_[slot]) star_.push_back({slot, slots_[slot], edge});
    }
    analyseNeighbourhood(v, star_, around_);
    if (!wanted(around_.role)) return false;

    // 1. Every sector's replacement, before anything changes: all or nothing. A sector of
    //    polygons that v only passes keeps them: v is none of their corners.
    replacements_.clear();
    replaced_.clear();
    newTriangles_.clear();
    const std::size_t pointsBefore = removedPoints_.size();
    for (const Sector& sector : around_.sectors) {
        const auto first = around_.fan.begin() + static_cast<std::ptrdiff_t>(sector.begin);
        const auto last = around_.fan.begin() + static_cast<std::ptrdiff_t>(sector.end);
        if (std::all_of(first, last, [](const FanPolygon& p) { return p.passing; })) continue;
        replacements_.emplace_back();
        replaced_.push_back(&sector);
        if (!replace(sector, v, replacements_.back())) {
            removedPoints_.resize(pointsBefore);  // runs of replacements that do not happen
            return false;
        }
    }
    // 2. The sectors' polygons give way to their triangles; their corners are visited again.
    for (const Sector* sector : replaced_) {
        for (std::size_t i = sector->begin; i < sector->end; ++i) dropPolygon(around_.fan[i].slot);
    }
    const auto firstNew = static_cast<uint32_t>(slots_.size());
    for (Replacement& replacement : replacements_) {
        for (std::size_t t = replacement.trianglesBegin; t < replacement.trianglesEnd; ++t) {
            MeshPolygon* triangle = newTriangles_[t];
            addPolygon(triangle, true);
            for (const MeshVertex* corner : triangle->vertices) visit(corner);
        }
        if (replacement.removed.end > replacement.removed.begin) {
            bool inserted = false;
            const uint32_t run = straightenedEdges_.findOrInsert(
                replacement.straightened, static_cast<uint32_t>(removedAlong_.size()), inserted);
            if (inserted) removedAlong_.emplace_back();
            removedAlong_[run] = replacement.removed;
        }
    }
    for (auto slot = firstNew; slot < slots_.size(); ++slot) findPassedVertices(slot, true);
    return true;
}

bool UnneededVertexRemoval::replace(const Sector& sector, const MeshVertex* v, Replacement& out) {
    const double tolerance = around_.tolerance;
    std::vector<MeshVertex*>& loop = loop_;
    sectorLoop(around_, sector, loop);
    if (loop.size() < 3 || hasRepeatedCorner(loop)) return false;

    // A straight corner: every point removed along the two edges that meet at v, and v itself,
    // must lie on the segment that replaces them.
    if (around_.role == VertexRole::Straight) {
        const MeshVertex* start = loop.front();
        const MeshVertex* end = loop.back();
        out.straightened = edgeKey(end->index, start->index);
        out.removed.begin = static_cast<uint32_t>(removedPoints_.size());
        removedPoints_.push_back(v->position);
        for (const uint64_t key :
             {edgeKey(end->index, v->index), edgeKey(v->index, start->index)}) {
            const uint32_t run = straightenedEdges_.find(key);
            if (run == straightenedEdges_.kAbsent) continue;
            // By position: the pool may move as it grows.
            for (uint32_t i = removedAlong_[run].begin; i < removedAlong_[run].end; ++i)
                removedPoints_.push_back(removedPoints_[i]);
        }
        out.removed.end = static_cast<uint32_t>(removedPoints_.size());
        for (uint32_t i = out.removed.begin; i < out.removed.end; ++i) {
            if (!liesOnSegment(removedPoints_[i], end->position, start->position, tolerance))
                return false;
        }
    }

    // The loop in the sector's plane, relative to v; its triangles, best-shaped ear first.
    const Projection project(sector.areaVector);
    Contour& contour = contour_;
    contour.clear();
    for (const MeshVertex* corner : loop)
        contour.push_back(project(subtract(corner->position, v->position)));
    const double loopArea = contourArea(contour);
    if (!(loopArea > 0.0)) return false;
    std::vector<int>& triangles = triangles_;
    triangles.clear();
    if (!clipShapelyEars(contour, tolerance, triangles)) return false;

    // Together the triangles cover the loop once.
    double covered = 0.0;
    for (std::size_t t = 0; t + 2 < triangles.size(); t += 3) {
        const ContourPoint& a = contour[static_cast<std::size_t>(triangles[t])];
        const ContourPoint& b = contour[static_cast<std::size_t>(triangles[t + 1])];
        const ContourPoint& c = contour[static_cast<std::size_t>(triangles[t + 2])];
        covered += 0.5 * ((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x));
    }
    if (!(magnitude(covered - loopArea) <= kAreaAgreement * loopArea)) return false;

    out.trianglesBegin = newTriangles_.size();
    for (std::size_t t = 0; t + 2 < triangles.size(); t += 3) {
        MeshPolygon* triangle = newPolygon();
        triangle->vertices = {loop[static_cast<std::size_t>(triangles[t])],
                              loop[static_cast<std::size_t>(triangles[t + 1])],
                              loop[static_cast<std::size_t>(triangles[t + 2])]};
        newTriangles_.push_back(triangle);
    }
    out.trianglesEnd = newTriangles_.size();
    return true;
}

}  // namespace

int removeUnneededVertices(PolygonMesh& mesh, UnneededVertices kinds) {
    // Most meshes are small, and for them allocating the removal's lists afresh would cost about
    // as much as the removal itself: the lists of the last small mesh are used again. A large
    // mesh's lists are its own, so that they do not stay behind after it. (The geometry is
    // computed on one thread, as the records' arena is.)
    if (mesh.vertices.size() > kMostVerticesKept) {
        UnneededVertexRemoval removal;
        removal.start(mesh, kinds);
        return removal.run();
    }
    static UnneededVertexRemoval kept;
    kept.start(mesh, kinds);
    return kept.run();
}

}  // namespace solimbra
