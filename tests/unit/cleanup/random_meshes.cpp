/*
 * Describes random meshes as plain numbers, builds them into arena records, and turns the records
 * back into numbers once a pass has changed them. Record addresses differ between two builds of
 * one recipe, so each build keeps maps from record to recipe number, and outcomes are compared
 * through those. A recipe is filled with vertices and polygons first and listed last, because
 * build() puts into the mesh only what the two lists name. The draws come from one engine in
 * sequence, so adding or moving a draw changes everything after it for the same seed.
 */
#include "cleanup/random_meshes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <tuple>
#include <utility>

#include "mesh/geometry_arena.h"

namespace solimbra::test {
namespace {

double& component(Vec3d& v, int axis) { return axis == 0 ? v.x : axis == 1 ? v.y : v.z; }
double component(const Vec3d& v, int axis) { return axis == 0 ? v.x : axis == 1 ? v.y : v.z; }

// Draws from a seeded engine; the same seed gives the same mesh on every platform.
class Draw {
public:
    explicit Draw(std::mt19937& random) : random_(random) {}
    // n must be at least 1, since the remainder by zero is undefined.
    int below(std::size_t n) { return static_cast<int>(random_() % static_cast<uint32_t>(n)); }
    bool chance(double p) { return unit() < p; }
    // The divisor is 2^32, one more than the engine's largest value, so the result is at least 0
    // and below 1. Hence chance(0) is never true and chance(1) always is.
    double unit() { return static_cast<double>(random_()) / 4294967296.0; }
    // Picks one value with a single draw; the list must not be empty. A draw written inside the
    // list is made before the pick, whether or not its value is chosen.
    template <class T>
    T of(std::initializer_list<T> values) {
        return *(values.begin() + below(values.size()));
    }
    std::mt19937& engine() { return random_; }

private:
    std::mt19937& random_;
};

// Distances from an edge around the on-edge distance (kOnEdgeTolerance, 1e-13, times the
// coordinates' magnitude, which lies between about 1 and 6 here), on both sides of it, and well
// beyond it.
double nearOnEdgeDistance(Draw& draw) {
    return draw.of({1e-14, 1e-13, 3e-13, 6e-13, 1e-12, 1e-11, 0.005});
}
// The 0.1 coincidence tolerance, exactly and one step either side.
double nearTenth(Draw& draw) {
    return draw.of({0.1, std::nextafter(0.1, 0.0), std::nextafter(0.1, 1.0)});
}

// Inserts `count` second entries of random list members at random places.
void repeatSome(std::vector<int>& list, Draw& draw, double share) {
    // Rounded down and fixed before the list grows: at a share of 0.05, 19 entries gain none and
    // 39 gain one.
    const std::size_t count = static_cast<std::size_t>(share * static_cast<double>(list.size()));
    for (std::size_t i = 0; i < count && !list.empty(); ++i) {
        const int member = list[static_cast<std::size_t>(draw.below(list.size()))];
        // The +1 lets the copy land after the last entry. Later rounds can pick a copy again, so a
        // member may end up listed three times or more.
        list.insert(list.begin() + draw.below(list.size() + 1), member);
    }
}

// Fisher-Yates from the back: each place swaps with itself or an earlier one. Written out because
// std::shuffle leaves its use of the engine to the library, so one seed could give different
// orders on different platforms.
std::vector<int> shuffledNumbers(std::size_t n, Draw& draw) {
    std::vector<int> numbers(n);
    for (std::size_t i = 0; i < n; ++i) numbers[i] = static_cast<int>(i);
    for (std::size_t i = n; i > 1; --i)
        std::swap(numbers[i - 1], numbers[static_cast<std::size_t>(draw.below(i))]);
    return numbers;
}

// Comparing bits tells 0 from -0 and lets a NaN equal an identical NaN, neither of which == does.
uint64_t bitsOf(double value) {
    uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

}  // namespace

int MeshRecipe::vertex(const Vec3d& position, double u, double v) {
    // The position is copied into the new element before the vector grows, so the argument may
    // refer to a vertex already in this recipe, as randomTJunctions does when it doubles one.
    vertices.push_back({position, u, v});
    return static_cast<int>(vertices.size()) - 1;
}

int MeshRecipe::polygon(std::vector<int> corners) {
    polygons.push_back(std::move(corners));
    return static_cast<int>(polygons.size()) - 1;
}

// Replaces both lists. Vertices or polygons added afterwards stay unlisted, so this call comes
// last.
void MeshRecipe::listShuffled(std::mt19937& random, double repeatShare) {
    Draw draw(random);
    vertexList = shuffledNumbers(vertices.size(), draw);
    repeatSome(vertexList, draw, repeatShare);
    polygonList = shuffledNumbers(polygons.size(), draw);
    repeatSome(polygonList, draw, repeatShare);
}

BuiltMesh build(const MeshRecipe& recipe) {
    BuiltMesh built;
    built.mesh = newMesh();
    std::vector<MeshVertex*> records(recipe.vertices.size(), nullptr);
    for (std::size_t i = 0; i < recipe.vertices.size(); ++i) {
        MeshVertex* record = newVertex();
        record->position = recipe.vertices[i].position;
        record->u = recipe.vertices[i].u;
        record->v = recipe.vertices[i].v;
        // Marks a record as not yet listed; a vertex that the list never names keeps -1.
        record->index = -1;
        records[i] = record;
        built.vertexNumbers[record] = static_cast<int>(i);
    }
    for (const int number : recipe.vertexList) {
        MeshVertex* record = records[static_cast<std::size_t>(number)];
        // Only the first entry sets the index. A list 2, 0, 2 gives vertex 2 index 0 and vertex 0
        // index 1, and the third entry changes nothing.
        if (record->index < 0) record->index = static_cast<int32_t>(built.mesh->vertices.size());
        built.mesh->vertices.push_back(record);
    }
    std::vector<MeshPolygon*> polygons;
    for (std::size_t i = 0; i < recipe.polygons.size(); ++i) {
        MeshPolygon* polygon = newPolygon();
        for (const int corner : recipe.polygons[i])
            polygon->vertices.push_back(records[static_cast<std::size_t>(corner)]);
        polygons.push_back(polygon);
        built.polygonNumbers[polygon] = static_cast<int>(i);
    }
    for (const int number : recipe.polygonList) {
        MeshPolygon* polygon = polygons[static_cast<std::size_t>(number)];
        // Counts once per corner and per list entry: a polygon 0 1 0 2 listed twice adds 4 to
        // vertex 0 and 2 to each of the others.
        for (MeshVertex* corner : polygon->vertices) ++corner->refCount;
        built.mesh->polygons.push_back(polygon);
    }
    return built;
}

// Reads the records through their pointers, so it must run before the arena releases them.
MeshOutcome outcomeOf(const BuiltMesh& built) {
    MeshOutcome outcome;
    // Vertices that a pass created all become -1, so the comparison sees where they stand but not
    // which one is which.
    auto numberOf = [&built](const MeshVertex* vertex) {
        const auto found = built.vertexNumbers.find(vertex);
        return found == built.vertexNumbers.end() ? -1 : found->second;
    };
    for (const MeshPolygon* polygon : built.mesh->polygons) {
        std::vector<int> corners;
        for (const MeshVertex* corner : polygon->vertices) corners.push_back(numberOf(corner));
        outcome.polygons.push_back(std::move(corners));
        const auto found = built.polygonNumbers.find(polygon);
        outcome.polygonOrigins.push_back(found == built.polygonNumbers.end() ? -1 : found->second);
        const Vec3d& n = polygon->normal;
        outcome.zeroNormalPolygons.push_back(n.x == 0.0 && n.y == 0.0 && n.z == 0.0 ? 1 : 0);
    }
    for (const MeshVertex* vertex : built.mesh->vertices)
        outcome.vertexList.push_back(numberOf(vertex));
    // The map is ordered by address, which varies from build to build. Placing records by number
    // gives both builds the same order, and also covers vertices that a pass dropped from the
    // mesh's list.
    std::vector<const MeshVertex*> byNumber(built.vertexNumbers.size());
    for (const auto& [record, number] : built.vertexNumbers)
        byNumber[static_cast<std::size_t>(number)] = record;
    for (const MeshVertex* vertex : byNumber) {
        outcome.normalsY.push_back(vertex->normal.y);
        outcome.indices.push_back(vertex->index);
        outcome.refCounts.push_back(vertex->refCount);
    }
    return outcome;
}

void expectSameOutcome(const MeshOutcome& accelerated, const MeshOutcome& reference) {
    EXPECT_EQ(accelerated.polygons, reference.polygons);
    EXPECT_EQ(accelerated.polygonOrigins, reference.polygonOrigins);
    EXPECT_EQ(accelerated.vertexList, reference.vertexList);
    EXPECT_EQ(accelerated.indices, reference.indices);
    EXPECT_EQ(accelerated.refCounts, reference.refCounts);
    EXPECT_EQ(accelerated.zeroNormalPolygons, reference.zeroNormalPolygons);
    // Stops here on a mismatch, since the loop below indexes both lists by the length of the
    // first.
    ASSERT_EQ(accelerated.normalsY.size(), reference.normalsY.size());
    for (std::size_t i = 0; i < accelerated.normalsY.size(); ++i) {
        EXPECT_EQ(bitsOf(accelerated.normalsY[i]), bitsOf(reference.normalsY[i])) << "vertex " << i;
    }
}

// Polygons come first, then vertices placed against their edges, then the shift of everything so
// far, then the far-out polygon, and the lists last. Each stage uses what the earlier ones left.
MeshRecipe randomTJunctions(std::mt19937& random) {
    Draw draw(random);
    MeshRecipe s;
    constexpr double kStep = 0.5;  // the lattice of polygon corners

    // One record per lattice point, now and then a second record at the same position.
    std::map<std::tuple<int, int, int>, int> lattice;
    // When a second record is made, emplace leaves the first one in the map. The double thus
    // serves only this one call, and later calls return the first record or make another double.
    auto corner = [&](int i, int j, int k) {
        const auto key = std::make_tuple(i, j, k);
        const auto found = lattice.find(key);
        if (found != lattice.end() && !draw.chance(0.1)) return found->second;
        const int number = s.vertex({kStep * i, kStep * j, kStep * k});
        lattice.emplace(key, number);
        return number;
    };
    // Seven by seven by three lattice points, spanning 3 x 3 x 1. With so few places, polygons
    // often meet at corners and along edges.
    auto anyCorner = [&] { return corner(draw.below(7), draw.below(7), draw.below(3)); };

    const int polygonCount = 15 + draw.below(25);
    for (int n = 0; n < polygonCount; ++n) {
        // The three special kinds take one draw in twenty each; the other seventeen give ordinary
        // polygons.
        switch (draw.below(20)) {
            case 0:  // no corner, one, two
                if (draw.chance(0.3)) {
                    s.polygon({});
                } else if (draw.chance(0.5)) {
                    s.polygon({anyCorner()});
                } else {
                    s.polygon({anyCorner(), anyCorner()});
                }
                break;
            case 1: {  // a corner repeated
                // Drawn once and used twice, so both corners are the same record and not merely
                // the same position.
                const int a = anyCorner();
                s.polygon({a, anyCorner(), a, anyCorner()});
                break;
            }
            case 2: {  // long edges across the whole lattice
                const int k = draw.below(3);
                // Each side is 3 long and passes through five inner lattice points, where corners
                // of other polygons may lie.
                s.polygon({corner(0, 0, k), corner(6, 0, k), corner(6, 6, k), corner(0, 6, k)});
                break;
            }
            default: {
                std::vector<int> corners;
                const int count = 3 + draw.below(3);
                // Three to five corners in any order: the polygon need not be flat, may cross
                // itself, and may repeat a corner.
                for (int c = 0; c < count; ++c) corners.push_back(anyCorner());
                s.polygon(std::move(corners));
            }
        }
    }

    // Vertices on, near and beside the polygons' edges.
    const int extraCount = 20 + draw.below(60);
    for (int n = 0; n < extraCount; ++n) {
        const std::vector<int>& corners =
            s.polygons[static_cast<std::size_t>(draw.below(s.polygons.size()))];
        // Such a polygon has no edge, and below(0) would follow for an empty one. The round is
        // used up, so fewer than extraCount rounds may add vertices.
        if (corners.size() < 2) continue;
        const std::size_t k = static_cast<std::size_t>(draw.below(corners.size()));
        // Copies, not references: the s.vertex calls below can move the vertex storage. The
        // reference to corners stays valid, as this loop adds no polygons.
        const Vec3d a = s.vertices[static_cast<std::size_t>(corners[k])].position;
        const Vec3d b =
            s.vertices[static_cast<std::size_t>(corners[(k + 1) % corners.size()])].position;
        const Vec3d d = subtract(b, a);
        // An axis across the edge (one along which it does not run, if there is one), and the
        // axis it runs along most.
        int across = draw.below(3);
        // The last axis to pass wins. For an edge along x, z is taken with chance 0.8, y with
        // 0.16, and the first random pick stands otherwise.
        for (int axis = 0; axis < 3; ++axis) {
            if (component(d, axis) == 0.0 && draw.chance(0.8)) across = axis;
        }
        int along = 0;
        for (int axis = 1; axis < 3; ++axis) {
            // The strict comparison keeps the lower axis on a tie, and x for an edge of no length.
            if (std::fabs(component(d, axis)) > std::fabs(component(d, along))) along = axis;
        }
        const double t = draw.of({0.25, 0.5, 0.75, 0.0, 1.0, draw.unit()});
        Vec3d p = add(a, scaled(d, t));
        switch (draw.below(8)) {
            case 0:
            case 1: break;  // on the edge
            case 2: component(p, across) += nearOnEdgeDistance(draw); break;
            case 3: component(p, across) -= nearOnEdgeDistance(draw); break;
            case 4: {  // near an end, at the coincidence tolerance along the edge
                p = a;
                // Steps from a towards b, whichever way the edge runs. Only one coordinate moves,
                // so on a slanting edge the vertex also leaves the edge.
                component(p, along) += (component(d, along) < 0 ? -1.0 : 1.0) * nearTenth(draw);
                if (draw.chance(0.5)) component(p, across) += nearOnEdgeDistance(draw);
                break;
            }
            // Up to 0.03 to either side.
            case 5: component(p, across) += 0.06 * (draw.unit() - 0.5); break;
            // A new record at the position of one of the edge's own corners.
            case 6: p = draw.chance(0.5) ? a : b; break;
            default:  // several on this edge
                // Together with p below, this puts four vertices on one edge in a single round.
                for (const double extra : {0.125, 0.375, 0.625}) s.vertex(add(a, scaled(d, extra)));
        }
        const int number = s.vertex(p);
        if (draw.chance(0.15)) s.vertex(s.vertices[static_cast<std::size_t>(number)].position);
    }

    // The lattice moved by a random binary fraction, so that edges fall anywhere against the
    // cells of a grid, not only on their boundaries.
    const Vec3d shift{draw.below(2048) / 1024.0, draw.below(2048) / 1024.0,
                      draw.below(2048) / 1024.0};
    // Lattice points are multiples of 0.5 and the shift a multiple of 1/1024, so they move without
    // rounding. Records that shared a position still share it, as each gets the same sum.
    for (MeshRecipe::Vertex& v : s.vertices) v.position = add(v.position, shift);

    // Now and then a polygon with a vertex on its edge far out: beyond a grid's half reach,
    // beyond its reach, beyond any reach, not finite.
    if (draw.chance(0.4)) {
        const double inf = std::numeric_limits<double>::infinity();
        const double base =
            draw.of({6e8, 2e9, 1e300, inf, std::numeric_limits<double>::quiet_NaN()});
        // Added after the shift, so the coordinates stay as given. At 1e300 adding 4 is lost to
        // rounding and a and b coincide; at 6e8 and 2e9 the edge keeps its length of 4.
        const int a = s.vertex({base, 0, 0});
        const int b = s.vertex({base + 4, 0, 0});
        const int c = s.vertex({base, 4, 0});
        s.polygon({a, b, c});
        // At the middle of edge a-b, followed by one 0.005 beside it.
        s.vertex({base + 2, 0, 0});
        s.vertex({base + 2, 0.005, 0});
    }
    s.listShuffled(draw.engine(), 0.05);
    return s;
}

}  // namespace solimbra::test
