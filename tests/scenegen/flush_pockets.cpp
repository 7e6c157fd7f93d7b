// Flush pockets: a slab with pockets cut in from its top or bottom face (the pocket's open face
// exactly in the slab's face), pockets side by side sharing a wall, slots open to a side face,
// bosses set on the top, and now and then a trim by a box flush with the slab. Sizes are whole or
// half units and positions quarter units, so the shared planes are shared exactly before the
// placement's float arithmetic.
#include <algorithm>

#include "scene_draws.h"
#include "scene_families.h"

namespace solimbra::scenegen {
namespace {

constexpr int kQuarters = 4;

enum class Spot { Free, BesidePrevious, OpenToSide };

struct Pocket {
    float x = 0.0f;
    float z = 0.0f;
    float width = 0.0f;  // along x
};

}  // namespace

cli::Scene flushPockets(SplitMix64& rng) {
    const float width = drawHalves(rng, 60.0, 160.0);
    const float thickness = drawHalves(rng, 6.0, 30.0);
    const float depth = drawHalves(rng, 60.0, 160.0);
    const bool optimize = rng.chance(25);
    const float top = thickness / 2.0f;

    cli::Scene scene;
    scene.a = box(Vec3f{}, Vec3f{width, thickness, depth});

    const int pockets = static_cast<int>(rng.between(1, 6));
    Pocket previous;
    for (int k = 0; k < pockets; ++k) {
        Pocket pocket;
        pocket.width = drawHalves(rng, 5.0, width / 3.0);
        const float pocketDepth = drawHalves(rng, 1.0, thickness - 1.0);
        const float pocketLength = drawHalves(rng, 5.0, depth / 3.0);
        const double roomX = (width - pocket.width) / 2.0;
        const double roomZ = (depth - pocketLength) / 2.0;
        pocket.x = drawOnGrid(rng, -roomX, roomX, kQuarters);
        pocket.z = drawOnGrid(rng, -roomZ, roomZ, kQuarters);
        const auto spot = static_cast<Spot>(rng.between(0, 2));
        const float besideX = previous.x + (previous.width + pocket.width) / 2.0f;
        if (spot == Spot::BesidePrevious && k > 0 &&
            besideX + pocket.width / 2.0f <= width / 2.0f) {
            pocket.x = besideX;
            pocket.z = previous.z;
        } else if (spot == Spot::OpenToSide) {
            pocket.x = (width - pocket.width) / 2.0f;
        }
        const bool fromBelow = rng.chance(20);
        const float y = fromBelow ? -top + pocketDepth / 2.0f : top - pocketDepth / 2.0f;
        const cli::SceneOperand cutter =
            rng.chance(70)
                ? box(Vec3f{pocket.x, y, pocket.z}, Vec3f{pocket.width, pocketDepth, pocketLength})
                : cylinder(Vec3f{pocket.x, y, pocket.z}, pocket.width / 2.0f, pocketDepth);
        scene.steps.push_back(booleanStep(Operation::Difference, cutter, optimize));
        previous = pocket;
    }

    if (rng.chance(30)) {
        // A boss standing on the top face.
        const float bossWidth = drawHalves(rng, 5.0, width / 2.0);
        const float bossHeight = drawHalves(rng, 2.0, 20.0);
        const float x =
            drawOnGrid(rng, -(width - bossWidth) / 2.0, (width - bossWidth) / 2.0, kQuarters);
        scene.steps.push_back(booleanStep(
            Operation::Union,
            box(Vec3f{x, top + bossHeight / 2.0f, 0.0f}, Vec3f{bossWidth, bossHeight, bossWidth}),
            optimize));
    }
    if (rng.chance(20)) {
        // A trim: keep what lies in a box flush with the slab's -x side and both faces.
        const float kept = drawHalves(rng, width / 4.0, width);
        scene.steps.push_back(booleanStep(
            Operation::Intersection,
            box(Vec3f{(kept - width) / 2.0f, 0.0f, 0.0f}, Vec3f{kept, thickness, depth}),
            optimize));
    }
    maybeTurnScene(rng, scene, 40);
    return scene;
}

}  // namespace solimbra::scenegen
