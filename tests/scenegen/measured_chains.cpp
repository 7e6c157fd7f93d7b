/*
 * Builds three fixed scenes without any random draw, so equal arguments give equal scenes. Both
 * chains lay out their parts on one square grid sized from the part count: an index becomes a cell
 * centre in double, and only the finished centre is narrowed to float.
 */
#include "measured_chains.h"

#include <cmath>

#include "scene_draws.h"

namespace solimbra::scenegen {
namespace {

// Where box k of the N-box grid lies, in double before the panel's rounding to float.
struct GridCell {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
};

struct Grid {
    int side = 1;        // m
    double pitch = 0.0;  // 200 / m

    // Needs a count of at least 1, since 0 would make `side` 0 and `pitch` a division by it.
    // `side` is declared first, so it is already set when `pitch` reads it.
    explicit Grid(int count)
        : side(static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count))))),
          pitch(200.0 / side) {}

    GridCell cell(int k) const {
        const int i = k % side;
        const int j = k / side;
        return {-100.0 + pitch * (i + 0.5), 2.0 * ((i + j) % 2), -100.0 + pitch * (j + 0.5)};
    }
};

Vec3f toFloats(const GridCell& cell) {
    return Vec3f{static_cast<float>(cell.x), static_cast<float>(cell.y),
                 static_cast<float>(cell.z)};
}

}  // namespace

cli::Scene unionChain(int boxes) {
    const Grid grid(boxes < 1 ? 1 : boxes);
    // Neighbours overlap by a fifth of the pitch: 40 boxes give side 7, pitch 28.5714 and width
    // 34.2857.
    const float width = static_cast<float>(std::round(1.2 * grid.pitch * 10000.0) / 10000.0);
    const Vec3f scale{width, 10.0f, width};
    cli::Scene scene;
    scene.a = box(toFloats(grid.cell(0)), scale);
    for (int k = 1; k < boxes; ++k) {
        scene.steps.push_back(
            booleanStep(Operation::Union, box(toFloats(grid.cell(k)), scale), false));
    }
    return scene;
}

cli::Scene drillChain(int holes) {
    const Grid grid(holes < 1 ? 1 : holes);
    cli::Scene scene;
    scene.a = box(Vec3f{}, Vec3f{200.0f, 10.0f, 200.0f});
    for (int k = 0; k < holes; ++k) {
        GridCell cell = grid.cell(k);
        // The grid's alternating height is dropped, so each 50 high cylinder is centred on the 10
        // thick slab and passes through it.
        cell.y = 0.0;
        scene.steps.push_back(
            booleanStep(Operation::Difference, cylinder(toFloats(cell), 5.0f, 50.0f), false));
    }
    return scene;
}

cli::Scene pipeTee() {
    const Vec3f across{0.0f, 0.0f, 90.0f};  // the branch lies along x
    cli::Scene scene;
    scene.a = cylinder(Vec3f{}, 30.0f, 200.0f);
    scene.steps = {
        booleanStep(Operation::Union, cylinder(Vec3f{0, 50, 0}, 25.0f, 200.0f, across), false),
        booleanStep(Operation::Difference, cylinder(Vec3f{}, 20.0f, 220.0f), false),
        booleanStep(Operation::Difference, cylinder(Vec3f{0, 50, 0}, 17.0f, 220.0f, across), false),
    };
    return scene;
}

}  // namespace solimbra::scenegen
