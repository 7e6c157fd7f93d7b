#include "csg_scene.h"

#include <cmath>

#include "mesh/geometry_arena.h"
#include "mesh/mesh_import.h"
#include "render/primitive_tables.h"
#include "test_support.h"

namespace solimbra::test {

SceneOperand boxOperand(Vec3f position, Vec3f rotation, Vec3f scale) {
    return {boxTables(100, 100, 100), {position, rotation, scale}};
}

SceneOperand cylinderOperand(Vec3f position, Vec3f rotation, Vec3f scale) {
    return {cylinderTables(100, 100), {position, rotation, scale}};
}

std::optional<RenderMesh> computeScene(CsgWorkspace& workspace, const SceneOperand& a,
                                       const SceneOperand& b, Operation operation, bool optimize,
                                       SceneRotation rotation) {
    const RenderMeshView viewA = a.mesh.view();
    const RenderMeshView viewB = b.mesh.view();
    const OperandInput inputA{&viewA,
                              operandWorldMatrix(a.placement, rotation.yaw, rotation.pitch, 0)};
    const OperandInput inputB{&viewB,
                              operandWorldMatrix(b.placement, rotation.yaw, rotation.pitch, 0)};
    return compute(workspace, inputA, inputB, operation, optimize);
}

double operandVolume(const SceneOperand& operand, SceneRotation rotation) {
    const RenderMeshView view = operand.mesh.view();
    const PolygonMesh* mesh = importMesh(
        view, operandWorldMatrix(operand.placement, rotation.yaw, rotation.pitch, 0));
    return signedVolume(*mesh);
}

double openArea(const PolygonMesh& mesh) {
    Vec3d sum;
    for (const MeshPolygon* polygon : mesh.polygons) {
        const auto& c = polygon->vertices;
        for (std::size_t i = 1; i + 1 < c.size(); ++i) {
            sum = add(sum, cross(subtract(c[i]->position, c[0]->position),
                                 subtract(c[i + 1]->position, c[0]->position)));
        }
    }
    return 0.5 * std::sqrt(sum.x * sum.x + sum.y * sum.y + sum.z * sum.z);
}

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
            angle += 2.0 * std::atan2(numerator, denominator);
        }
    }
    // Seen from inside, every outward face turns its normal away from p: a full positive sphere.
    return angle / (4.0 * 3.141592653589793);
}

}  // namespace solimbra::test
