// Drilled slabs: a slab with holes on a grid, drilled one by one. A hole goes through with room to
// spare, is exactly as long as the slab is thick (its ends flush with both faces), is blind (its
// end inside the slab, its top above it), runs in from the side, or is tilted. Sizes are whole or
// half units, positions hundredths.
#include <algorithm>
#include <cmath>

#include "scene_draws.h"
#include "scene_families.h"

namespace solimbra::scenegen {
namespace {

enum class Hole { Through, Flush, Blind, Tilted };

}  // namespace

cli::Scene drilledSlab(SplitMix64& rng) {
    const float width = drawHalves(rng, 60.0, 200.0);
    const float thickness = drawHalves(rng, 4.0, 20.0);
    const float depth = drawHalves(rng, 60.0, 200.0);
    const int columns = static_cast<int>(rng.between(1, 4));
    const int rows = static_cast<int>(rng.between(1, 3));
    const double pitchX = width / (columns + 1.0);
    const double pitchZ = depth / (rows + 1.0);
    const double largest = std::min(pitchX, pitchZ) / 2.5;
    const float radius = drawHalves(rng, 1.0, std::max(1.0, std::floor(largest * 2.0) / 2.0));
    const bool fromSide = rng.chance(15) && radius < thickness / 2.0f;
    const bool optimize = rng.chance(25);

    cli::Scene scene;
    scene.a = box(Vec3f{}, Vec3f{width, thickness, depth});

    if (fromSide) {
        // Bores along x through the slab's sides, one per row, at mid-thickness.
        const Vec3f alongX{0.0f, 0.0f, 90.0f};
        for (int j = 0; j < rows; ++j) {
            const float z = roundToHundredths(-depth / 2.0 + pitchZ * (j + 1));
            const float length = width + drawHalves(rng, 0.0, 20.0);
            scene.steps.push_back(
                booleanStep(Operation::Difference,
                            cylinder(Vec3f{0.0f, 0.0f, z}, radius, length, alongX), optimize));
        }
    } else {
        for (int j = 0; j < rows; ++j) {
            for (int i = 0; i < columns; ++i) {
                const float x = roundToHundredths(-width / 2.0 + pitchX * (i + 1));
                const float z = roundToHundredths(-depth / 2.0 + pitchZ * (j + 1));
                float y = 0.0f;
                float length = thickness;
                Vec3f rotation{};
                switch (static_cast<Hole>(rng.between(0, 3))) {
                    case Hole::Through: length = thickness + drawHalves(rng, 1.0, 40.0); break;
                    case Hole::Flush: break;
                    case Hole::Blind: {
                        // The top stands above the slab, the end is halfway through it.
                        length = thickness;
                        y = thickness / 2.0f;
                        break;
                    }
                    case Hole::Tilted:
                        length = thickness * 4.0f;
                        rotation.x = drawHundredths(rng, -30.0, 30.0);
                        break;
                }
                scene.steps.push_back(
                    booleanStep(Operation::Difference,
                                cylinder(Vec3f{x, y, z}, radius, length, rotation), optimize));
            }
        }
    }
    maybeTurnScene(rng, scene, 40);
    return scene;
}

}  // namespace solimbra::scenegen
