// solimbra-operands: prints the operands of a scene's chain as the geometry core imports them, for
// the side-by-side benchmark (bench/side_by_side.sh), which hands them to another Boolean library.
//
//   solimbra-operands SCENE.json
//
// One JSON document on standard output:
//
//   {"a": OPERAND, "steps": [{"op": "difference", "optimize": false, "b": OPERAND}, ...]}
//   OPERAND = {"flat": false, "positions": [x, y, z, ...], "triangles": [i, j, k, ...]}
//
// Each operand is what import builds: the primitive's tables transformed by the operand's world
// matrix (with the scene rotation) in single precision, a mirroring matrix's triangles turned
// outward. Import gives every face corners of its own; here corners at the same position are one
// vertex, so that the operand is one closed, indexed triangle surface. Every position is a float,
// printed so that it reads back as that float. An operand thinner than the operations' flat bound
// is the empty solid for them: "flat" is true and it has no triangles. The clean-up modes read no
// object B: their "b" is null. Object A of the steps after the first is the other library's own
// previous result, so only the first object A is printed.
//
// Exit status 2 for a scene that cannot be read or whose operands leave single precision.
#include <array>
#include <cmath>
#include <exception>
#include <iostream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "cli/cli_error.h"
#include "cli/file_io.h"
#include "cli/scene.h"
#include "cli/scene_parser.h"
#include "compute/computation.h"
#include "mesh/flat_solid.h"
#include "mesh/geometry_arena.h"
#include "mesh/mesh_import.h"
#include "render/placement.h"
#include "render/primitive_tables.h"

namespace {

using namespace solimbra;
using Json = nlohmann::json;

Json importedOperand(const cli::SceneOperand& operand, const cli::Scene& scene,
                     const std::string& place) {
    const RenderMesh primitive = primitiveTables(operand.kind);
    const OperandWorld world =
        operandWorld(operand.placement, scene.sceneYaw, scene.scenePitch, 0.0f);
    const PolygonMesh* imported = importMesh(primitive.view(), world);

    Json positions = Json::array();
    Json triangles = Json::array();
    const bool flat = enclosesNoVolume(*imported);
    if (!flat) {
        std::map<std::array<double, 3>, std::size_t> numbers;
        for (const MeshPolygon* polygon : imported->polygons) {
            for (const MeshVertex* corner : polygon->vertices) {
                const Vec3d& p = corner->position;
                if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) {
                    throw cli::SceneError(
                        place +
                        ": the placement takes the solid beyond the range of single "
                        "precision");
                }
                // +0.0 makes -0 and +0 one position.
                const std::array<double, 3> key{p.x + 0.0, p.y + 0.0, p.z + 0.0};
                const auto [found, added] = numbers.emplace(key, numbers.size());
                if (added) {
                    // Import's positions are floats widened to double: printed as floats, they
                    // read back exactly.
                    for (const double c : key) positions.push_back(static_cast<float>(c));
                }
                triangles.push_back(found->second);
            }
        }
    }
    releaseGeometry();
    return Json{{"flat", flat}, {"positions", positions}, {"triangles", triangles}};
}

Json operandsOf(const cli::Scene& scene) {
    Json steps = Json::array();
    for (std::size_t i = 0; i < scene.steps.size(); ++i) {
        const cli::SceneStep& step = scene.steps[i];
        const std::string place = "steps[" + std::to_string(i) + "].b";
        steps.push_back(
            {{"op", cli::operationName(step.operation)},
             {"optimize", step.optimize},
             {"b", cli::isCleanUpMode(step.operation) ? Json(nullptr)
                                                      : importedOperand(step.b, scene, place)}});
    }
    return Json{{"a", importedOperand(scene.a, scene, "a")}, {"steps", steps}};
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 || std::string(argv[1]).starts_with("-")) {
        std::cerr << "usage: solimbra-operands SCENE.json\n";
        return solimbra::cli::kExitBadInput;
    }
    try {
        const solimbra::cli::Scene scene =
            solimbra::cli::parseScene(solimbra::cli::readFile(argv[1]));
        std::cout << operandsOf(scene).dump() << '\n';
    } catch (const solimbra::cli::CliError& error) {
        std::cerr << "solimbra-operands: " << error.what() << '\n';
        return error.status();
    } catch (const std::exception& error) {
        std::cerr << "solimbra-operands: " << argv[1] << ": " << error.what() << '\n';
        return solimbra::cli::kExitInternal;
    }
    return 0;
}
