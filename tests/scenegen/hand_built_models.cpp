// Parts a user builds by hand from boxes and cylinders, with the sizes such parts have:
//   bracket  an L of two plates (the upright on the base or standing behind it), holes through
//            both, a chamfered front edge;
//   flange   a disc with a hub, a bore and a circle of bolt holes;
//   tee      two pipes united, then bored, in either order;
//   frame    a window frame, cut from a plate or joined from four bars, with a middle bar and
//            holes at the corners.
// Sizes are whole or half units, positions quarter units or hundredths where angles place them.
#include <algorithm>

#include "math/portable_math.h"
#include "scene_draws.h"
#include "scene_families.h"

namespace solimbra::scenegen {
namespace {

constexpr int kQuarters = 4;
// Turns that take a cylinder's axis (y) along x and along z.
constexpr Vec3f kAlongX{0.0f, 0.0f, 90.0f};
constexpr Vec3f kAlongZ{90.0f, 0.0f, 0.0f};

cli::Scene bracket(SplitMix64& rng, bool optimize) {
    const float width = drawHalves(rng, 30.0, 100.0);
    const float thickness = drawHalves(rng, 3.0, 10.0);
    const float depth = drawHalves(rng, 20.0, 60.0);
    const float height = drawHalves(rng, 20.0, 80.0);
    const float back = -depth / 2.0f + thickness / 2.0f;
    // The upright stands on the base, or behind its back strip down to the base's bottom face.
    const bool onTop = rng.chance(50);
    const float uprightY =
        onTop ? thickness / 2.0f + height / 2.0f : -thickness / 2.0f + height / 2.0f;

    cli::Scene scene;
    scene.a = box(Vec3f{}, Vec3f{width, thickness, depth});
    scene.steps.push_back(
        booleanStep(Operation::Union,
                    box(Vec3f{0.0f, uprightY, back}, Vec3f{width, height, thickness}), optimize));

    const float holeRadius = drawHalves(rng, 1.5, std::max(1.5, std::min(width, depth) / 8.0));
    const int holes = static_cast<int>(rng.between(1, 2));
    for (int k = 0; k < holes; ++k) {
        const float x = holes == 1 ? 0.0f : (k == 0 ? -width / 4.0f : width / 4.0f);
        const float z = depth / 4.0f;
        scene.steps.push_back(booleanStep(
            Operation::Difference,
            cylinder(Vec3f{x, 0.0f, z}, holeRadius, thickness + drawHalves(rng, 0.0, 10.0)),
            optimize));
        const float y = uprightY + height / 4.0f;
        scene.steps.push_back(booleanStep(Operation::Difference,
                                          cylinder(Vec3f{x, y, back}, holeRadius,
                                                   thickness + drawHalves(rng, 0.0, 10.0), kAlongZ),
                                          optimize));
    }
    if (rng.chance(40)) {
        // A chamfer: a box turned 45 degrees about x, centred on the base's top front edge.
        const float cut = drawHalves(rng, 1.0, thickness);
        scene.steps.push_back(
            booleanStep(Operation::Difference,
                        box(Vec3f{0.0f, thickness / 2.0f, depth / 2.0f},
                            Vec3f{width + 2.0f, cut, cut}, Vec3f{45.0f, 0.0f, 0.0f}),
                        optimize));
    }
    return scene;
}

cli::Scene flange(SplitMix64& rng, bool optimize) {
    const float radius = drawHalves(rng, 30.0, 80.0);
    const float thickness = drawHalves(rng, 4.0, 15.0);
    const float hubRadius = drawHalves(rng, 0.3 * radius, 0.6 * radius);
    const float hubHeight = thickness + drawHalves(rng, 5.0, 40.0);
    const float boreRadius = drawHalves(rng, 0.4 * hubRadius, 0.8 * hubRadius);
    const int bolts = static_cast<int>(rng.between(3, 8));
    const double boltCircle = (radius + hubRadius) / 2.0;
    const double roomy = std::min((radius - hubRadius) / 4.0, kPi * boltCircle / bolts / 2.0);
    const float boltRadius = drawHalves(rng, 1.0, std::max(1.0, roomy));
    const double phase = drawHundredths(rng, 0.0, 1.0) * 2.0 * kPi / bolts;

    cli::Scene scene;
    scene.a = cylinder(Vec3f{}, radius, thickness);
    // The hub's bottom lies in the disc's bottom face.
    const float hubY = (hubHeight - thickness) / 2.0f;
    scene.steps.push_back(booleanStep(
        Operation::Union, cylinder(Vec3f{0.0f, hubY, 0.0f}, hubRadius, hubHeight), optimize));
    scene.steps.push_back(
        booleanStep(Operation::Difference,
                    cylinder(Vec3f{0.0f, hubY, 0.0f}, boreRadius, hubHeight + 10.0f), optimize));
    for (int k = 0; k < bolts; ++k) {
        const double angle = phase + 2.0 * kPi * k / bolts;
        const Vec3f at{roundToHundredths(boltCircle * portableSin(angle)), 0.0f,
                       roundToHundredths(boltCircle * portableCos(angle))};
        scene.steps.push_back(booleanStep(Operation::Difference,
                                          cylinder(at, boltRadius, thickness + 10.0f), optimize));
    }
    return scene;
}

cli::Scene tee(SplitMix64& rng, bool optimize) {
    const float radius = drawHalves(rng, 10.0, 40.0);
    const float length = drawHalves(rng, 80.0, 250.0);
    const float branchRadius = drawHalves(rng, 0.5 * radius, radius);
    const float branchLength = drawHalves(rng, length / 2.0, length);
    const float branchY = drawOnGrid(rng, -length / 4.0, length / 4.0, kQuarters);
    const float wall = drawHalves(rng, 1.5, std::max(1.5, branchRadius / 3.0));
    // The bores run through with room to spare, or end exactly at the pipe's ends.
    const float spare = rng.chance(70) ? 20.0f : 0.0f;

    cli::Scene scene;
    scene.a = cylinder(Vec3f{}, radius, length);
    const cli::SceneStep branch = booleanStep(
        Operation::Union,
        cylinder(Vec3f{branchLength / 2.0f, branchY, 0.0f}, branchRadius, branchLength, kAlongX),
        optimize);
    const cli::SceneStep mainBore = booleanStep(
        Operation::Difference, cylinder(Vec3f{}, radius - wall, length + spare), optimize);
    const cli::SceneStep branchBore =
        booleanStep(Operation::Difference,
                    cylinder(Vec3f{(branchLength + spare) / 2.0f, branchY, 0.0f},
                             branchRadius - wall, branchLength + spare, kAlongX),
                    optimize);
    scene.steps.push_back(branch);
    if (rng.chance(50)) {
        scene.steps.push_back(mainBore);
        scene.steps.push_back(branchBore);
    } else {
        scene.steps.push_back(branchBore);
        scene.steps.push_back(mainBore);
    }
    return scene;
}

cli::Scene frame(SplitMix64& rng, bool optimize) {
    const float width = drawHalves(rng, 40.0, 150.0);
    const float thickness = drawHalves(rng, 3.0, 15.0);
    const float depth = drawHalves(rng, 40.0, 150.0);
    const float bar = drawHalves(rng, 3.0, std::min(width, depth) / 5.0);
    const float innerWidth = width - 2.0f * bar;
    const float innerDepth = depth - 2.0f * bar;
    const float sideX = width / 2.0f - bar / 2.0f;
    const float sideZ = depth / 2.0f - bar / 2.0f;

    cli::Scene scene;
    if (rng.chance(50)) {
        // Cut from a plate; the window is as thick as the plate or thicker.
        scene.a = box(Vec3f{}, Vec3f{width, thickness, depth});
        const float windowThickness = rng.chance(50) ? thickness : thickness + 10.0f;
        scene.steps.push_back(
            booleanStep(Operation::Difference,
                        box(Vec3f{}, Vec3f{innerWidth, windowThickness, innerDepth}), optimize));
    } else {
        // Joined from four bars, each against the one before: the side bars fit between the long
        // ones or overlap their ends.
        scene.a = box(Vec3f{0.0f, 0.0f, -sideZ}, Vec3f{width, thickness, bar});
        const float sideLength = rng.chance(50) ? innerDepth : depth;
        scene.steps.push_back(booleanStep(
            Operation::Union, box(Vec3f{-sideX, 0.0f, 0.0f}, Vec3f{bar, thickness, sideLength}),
            optimize));
        scene.steps.push_back(
            booleanStep(Operation::Union,
                        box(Vec3f{0.0f, 0.0f, sideZ}, Vec3f{width, thickness, bar}), optimize));
        scene.steps.push_back(booleanStep(
            Operation::Union, box(Vec3f{sideX, 0.0f, 0.0f}, Vec3f{bar, thickness, sideLength}),
            optimize));
    }
    if (rng.chance(50)) {
        // A middle bar whose ends touch the side bars.
        scene.steps.push_back(booleanStep(
            Operation::Union, box(Vec3f{}, Vec3f{innerWidth, thickness, bar}), optimize));
    }
    if (rng.chance(60)) {
        for (const float x : {-sideX, sideX}) {
            for (const float z : {-sideZ, sideZ}) {
                scene.steps.push_back(booleanStep(
                    Operation::Difference,
                    cylinder(Vec3f{x, 0.0f, z}, bar / 4.0f, thickness + 4.0f), optimize));
            }
        }
    }
    return scene;
}

}  // namespace

cli::Scene handBuiltModel(SplitMix64& rng) {
    const int64_t model = rng.between(0, 3);
    const bool optimize = rng.chance(25);
    cli::Scene scene = model == 0   ? bracket(rng, optimize)
                       : model == 1 ? flange(rng, optimize)
                       : model == 2 ? tee(rng, optimize)
                                    : frame(rng, optimize);
    maybeTurnScene(rng, scene, 40);
    return scene;
}

}  // namespace solimbra::scenegen
