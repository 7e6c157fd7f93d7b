// Rows and grids of boxes and cylinders united one by one: neighbours overlap or touch exactly,
// stand at one height, at alternating heights or with alternating sizes on one floor, so that
// their faces share planes along the rows. Sizes are whole or half units and positions quarter
// units, so the shared planes are shared exactly before the placement's float arithmetic.
#include <algorithm>
#include <cmath>

#include "scene_draws.h"
#include "scene_families.h"

namespace solimbra::scenegen {
namespace {

enum class Shapes { Boxes, Cylinders, Alternating };
enum class Heights { Level, Staggered, SharedFloor };

// Centre-to-centre distance for parts `size` across: boxes overlap by up to half their size or
// touch face to face; cylinders overlap by a tenth to a half of their diameter, since their
// nine-sided sections reach only 0.94 of the radius on some sides.
float drawPitch(SplitMix64& rng, float size, bool boxes) {
    if (boxes && rng.chance(35)) return size;
    const double least = boxes ? 0.5 : std::ceil(0.2 * size) / 2.0;
    return size - drawHalves(rng, least, std::max(least, 0.5 * size));
}

}  // namespace

cli::Scene rowsAndGrids(SplitMix64& rng) {
    const bool grid = rng.chance(40);
    const int columns = static_cast<int>(grid ? rng.between(2, 4) : rng.between(2, 8));
    const int rows = static_cast<int>(grid ? rng.between(2, 4) : 1);
    const auto shapes = static_cast<Shapes>(rng.between(0, 2));
    const auto heights = static_cast<Heights>(rng.between(0, 2));
    const float width = drawHalves(rng, 8.0, 40.0);
    const float depth = shapes == Shapes::Boxes ? drawHalves(rng, 8.0, 40.0) : width;
    const float height = drawHalves(rng, 4.0, 30.0);
    const float tallHeight = height + drawHalves(rng, 1.0, 10.0);
    const bool boxesOnly = shapes == Shapes::Boxes;
    const float pitchX = drawPitch(rng, width, boxesOnly);
    const float pitchZ = drawPitch(rng, depth, boxesOnly);
    const bool optimize = rng.chance(30);

    std::vector<cli::SceneOperand> parts;
    for (int j = 0; j < rows; ++j) {
        for (int i = 0; i < columns; ++i) {
            const bool odd = (i + j) % 2 == 1;
            const float x = static_cast<float>((i - (columns - 1) / 2.0) * pitchX);
            const float z = static_cast<float>((j - (rows - 1) / 2.0) * pitchZ);
            float y = 0.0f;
            float partHeight = height;
            if (heights == Heights::Staggered && odd) y = 2.0f;
            if (heights == Heights::SharedFloor && odd) {
                partHeight = tallHeight;
                y = (tallHeight - height) / 2.0f;  // bottoms on one plane
            }
            const bool asBox = shapes == Shapes::Boxes || (shapes == Shapes::Alternating && !odd);
            parts.push_back(asBox ? box(Vec3f{x, y, z}, Vec3f{width, partHeight, depth})
                                  : cylinder(Vec3f{x, y, z}, width / 2.0f, partHeight));
        }
    }

    cli::Scene scene;
    scene.a = parts.front();
    for (std::size_t k = 1; k < parts.size(); ++k) {
        scene.steps.push_back(booleanStep(Operation::Union, parts[k], optimize));
    }

    // Now and then a cutter along the row, its top flush with the parts' tops, takes a groove out
    // of the united parts or keeps only what lies in it.
    if (rng.chance(40)) {
        const float length = static_cast<float>(columns * pitchX + width);
        const float cutterHeight = height / 2.0f;
        const float cutterY = height / 2.0f - cutterHeight / 2.0f;
        const cli::SceneOperand cutter =
            box(Vec3f{0.0f, cutterY, 0.0f}, Vec3f{length, cutterHeight, depth / 2.0f});
        const Operation operation =
            rng.chance(50) ? Operation::Difference : Operation::Intersection;
        scene.steps.push_back(booleanStep(operation, cutter, optimize));
    }
    maybeTurnScene(rng, scene, 40);
    return scene;
}

}  // namespace solimbra::scenegen
