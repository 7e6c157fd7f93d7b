/*
 * Places operands in world space for the Boolean operations and measures surfaces by summing over
 * their polygons. The world of an operand comes from its own placement and the scene rotation, so
 * calls that follow one scene must be given the same rotation. A chained test runs computeScene,
 * then takeResultAsA while the workspace still holds that result, then computeScene again. The
 * measures read just positions and corner order and change nothing in the mesh.
 */
#include "csg_scene.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>
#include <vector>

#include "mesh/geometry_arena.h"
#include "mesh/mesh_import.h"
#include "render/primitive_tables.h"
#include "test_support.h"

namespace solimbra::test {

SceneOperand boxOperand(Vec3f position, Vec3f rotation, Vec3f scale) {
    return {boxTables(100, 100, 100), {position, rotation, scale}, std::nullopt};
}

SceneOperand cylinderOperand(Vec3f position, Vec3f rotation, Vec3f scale) {
    return {cylinderTables(100, 100), {position, rotation, scale}, std::nullopt};
}

// The inputs point at the local views and into `a`, which stay alive until compute returns. Only A
// passes on computed positions; B is placed from its renderable mesh.
std::optional<RenderMesh> computeScene(CsgWorkspace& workspace, const SceneOperand& a,
                                       const SceneOperand& b, Operation operation, bool optimize,
                                       SceneRotation rotation, AlgorithmPaths paths) {
    const RenderMeshView viewA = a.mesh.view();
    const RenderMeshView viewB = b.mesh.view();
    const OperandInput inputA{&viewA, operandWorld(a.placement, rotation.yaw, rotation.pitch, 0),
                              a.computed ? &*a.computed : nullptr};
    const OperandInput inputB{&viewB, operandWorld(b.placement, rotation.yaw, rotation.pitch, 0)};
    return compute(workspace, inputA, inputB, operation, optimize, paths);
}

// Reads `workspace.result`, so it must run before the workspace takes another computation, with
// A's placement and the rotation still those of the computation that gave `result`.
void takeResultAsA(SceneOperand& a, RenderMesh result, const CsgWorkspace& workspace,
                   SceneRotation rotation) {
    a.computed = computedPositionsOf(*workspace.result,
                                     operandWorld(a.placement, rotation.yaw, rotation.pitch, 0));
    a.mesh = std::move(result);
}

double operandVolume(const SceneOperand& operand, SceneRotation rotation) {
    const RenderMeshView view = operand.mesh.view();
    const PolygonMesh* mesh =
        importMesh(view, operandWorld(operand.placement, rotation.yaw, rotation.pitch, 0),
                   operand.computed ? &*operand.computed : nullptr);
    return signedVolume(*mesh);
}

// The cross products are summed as vectors before the length is taken, so faces turned opposite
// ways cancel. A unit cube without its top: the sides cancel, the bottom leaves (0, 0, -2), and
// half that length is 1, the area of the hole.
double openArea(const PolygonMesh& mesh) {
    Vec3d sum;
    for (const MeshPolygon* polygon : mesh.polygons) {
        const auto& c = polygon->vertices;
        // Written as `i + 1 < size` because the size is unsigned: an empty polygon adds nothing
        // instead of wrapping round.
        for (std::size_t i = 1; i + 1 < c.size(); ++i) {
            sum = add(sum, cross(subtract(c[i]->position, c[0]->position),
                                 subtract(c[i + 1]->position, c[0]->position)));
        }
    }
    return 0.5 * std::sqrt(sum.x * sum.x + sum.y * sum.y + sum.z * sum.z);
}

double boundaryLength(const PolygonMesh& mesh, double tolerance) {
    auto dot = [](const Vec3d& u, const Vec3d& v) { return u.x * v.x + u.y * v.y + u.z * v.z; };
    // 1. One point per cluster of corner positions.
    std::vector<Vec3d> points;
    // The first position seen stands for its cluster, and later ones are compared with it alone.
    // Indices stay valid as `points` grows.
    auto pointOf = [&](const Vec3d& p) {
        for (std::size_t k = 0; k < points.size(); ++k) {
            if (nearlyEqual(points[k], p, tolerance)) return k;
        }
        points.push_back(p);
        return points.size() - 1;
    };
    // Corners of all polygons are gathered before an edge is divided, since a point on an edge may
    // come from a later polygon.
    std::vector<std::vector<std::size_t>> polygons;
    for (const MeshPolygon* polygon : mesh.polygons) {
        std::vector<std::size_t> corners;
        for (const MeshVertex* v : polygon->vertices) corners.push_back(pointOf(v->position));
        polygons.push_back(std::move(corners));
    }
    // 2. Every edge divided at the points on it, counted per direction.
    std::map<std::pair<std::size_t, std::size_t>, int> directed;
    for (const auto& corners : polygons) {
        for (std::size_t i = 0; i < corners.size(); ++i) {
            const std::size_t from = corners[i];
            const std::size_t to = corners[(i + 1) % corners.size()];
            // An edge within one cluster has no length; skipping it also keeps the division by
            // `lengthSquared` away from zero.
            if (from == to) continue;
            const Vec3d edge = subtract(points[to], points[from]);
            const double lengthSquared = dot(edge, edge);
            std::vector<std::pair<double, std::size_t>> stops{{0.0, from}, {1.0, to}};
            for (std::size_t k = 0; k < points.size(); ++k) {
                if (k == from || k == to) continue;
                // Fraction of the edge at which the point projects: (1, 0, 0) on an edge from the
                // origin to (4, 0, 0) gives 4 / 16 = 0.25.
                const double t = dot(subtract(points[k], points[from]), edge) / lengthSquared;
                if (t <= 0.0 || t >= 1.0) continue;
                const Vec3d off = subtract(add(points[from], scaled(edge, t)), points[k]);
                if (dot(off, off) <= tolerance * tolerance) stops.push_back({t, k});
            }
            std::sort(stops.begin(), stops.end());
            for (std::size_t s = 0; s + 1 < stops.size(); ++s) {
                if (stops[s].second != stops[s + 1].second) {
                    ++directed[{stops[s].second, stops[s + 1].second}];
                }
            }
        }
    }
    // 3. What one direction has more of than the other is boundary.
    double length = 0.0;
    // Only the direction with more passes adds length, so a piece is not counted twice. An edge 0
    // to 2 divided at 1 cancels against neighbours running 2 to 1 and 1 to 0; three passes against
    // one add twice the length.
    for (const auto& [edge, count] : directed) {
        const auto reverse = directed.find({edge.second, edge.first});
        const int surplus = count - (reverse == directed.end() ? 0 : reverse->second);
        if (surplus <= 0) continue;
        const Vec3d d = subtract(points[edge.second], points[edge.first]);
        length += surplus * std::sqrt(dot(d, d));
    }
    return length;
}

// From the centre of a cube each of its 12 triangles spans pi / 3, together 4 pi, which gives 1.
// Keep p off the surface, where the sum need not come near 0 or 1.
double windingNumber(const PolygonMesh& mesh, const Vec3d& p) {
    // Sum of the solid angles of the triangles seen from p (van Oosterom and Strackee).
    auto length = [](const Vec3d& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); };
    auto dot = [](const Vec3d& u, const Vec3d& v) { return u.x * v.x + u.y * v.y + u.z * v.z; };
    double angle = 0.0;
    for (const MeshPolygon* polygon : mesh.polygons) {
        const auto& c = polygon->vertices;
        for (std::size_t i = 1; i + 1 < c.size(); ++i) {
            const Vec3d a = subtract(c[0]->position, p);
            const Vec3d b = subtract(c[i]->position, p);
            const Vec3d d = subtract(c[i + 1]->position, p);
            const double la = length(a), lb = length(b), ld = length(d);
            const double numerator = dot(a, cross(b, d));
            const double denominator =
                la * lb * ld + dot(a, b) * ld + dot(a, d) * lb + dot(b, d) * la;
            // atan2 keeps the quadrant when the denominator is negative, as for a large triangle
            // close to p; a plain arctangent of the quotient would lose it.
            angle += 2.0 * std::atan2(numerator, denominator);
        }
    }
    // Seen from inside, every outward face turns its normal away from p: a full positive sphere.
    return angle / (4.0 * 3.141592653589793);
}

}  // namespace solimbra::test
