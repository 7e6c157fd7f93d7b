/*
 * Turns integer draws into grid numbers and packs such numbers into operands and steps. Vectors,
 * rotations and scene angles all go through drawOnGrid, while roundToHundredths brings computed
 * values back to the grid. No state is kept here besides the generator passed in, so the order of
 * the draws decides the scene.
 */
#include "scene_draws.h"

#include <cmath>

namespace solimbra::scenegen {

float drawOnGrid(SplitMix64& rng, double low, double high, int perUnit) {
    // Halves in [1.5, 8] draw a count from 3 to 16, and 7 gives 3.5. A bound off the grid moves to
    // its nearest step: 9.15 in halves becomes 9, so a result can lie slightly outside the range
    // asked for.
    const auto lowCount = static_cast<int64_t>(std::llround(low * perUnit));
    const auto highCount = static_cast<int64_t>(std::llround(high * perUnit));
    const int64_t count = rng.between(lowCount, highCount);
    return static_cast<float>(static_cast<double>(count) / perUnit);
}

float roundToHundredths(double value) {
    // Halfway cases go away from zero: 0.125 gives 0.13 and -0.125 gives -0.13.
    return static_cast<float>(static_cast<double>(std::llround(value * 100.0)) / 100.0);
}

Vec3f drawVector(SplitMix64& rng, double low, double high) {
    // Drawn one after the other: the order of evaluation of a braced list is fixed.
    return Vec3f{drawHundredths(rng, low, high), drawHundredths(rng, low, high),
                 drawHundredths(rng, low, high)};
}

Vec3f drawRotation(SplitMix64& rng) { return drawVector(rng, -180.0, 180.0); }

cli::SceneOperand box(Vec3f position, Vec3f scale, Vec3f rotation) {
    cli::SceneOperand operand;
    operand.kind = PrimitiveKind::Box;
    operand.placement.position = position;
    operand.placement.rotation = rotation;
    operand.placement.scale = scale;
    return operand;
}

cli::SceneOperand cylinder(Vec3f position, float radius, float height, Vec3f rotation) {
    cli::SceneOperand operand;
    operand.kind = PrimitiveKind::Cylinder;
    operand.placement.position = position;
    operand.placement.rotation = rotation;
    operand.placement.scale = Vec3f{radius, height, radius};
    return operand;
}

cli::SceneStep booleanStep(Operation operation, const cli::SceneOperand& b, bool optimize) {
    cli::SceneStep step;
    step.b = b;
    step.operation = operation;
    step.optimize = optimize;
    return step;
}

cli::SceneStep cleanUpStep(Operation operation) {
    cli::SceneStep step;
    step.operation = operation;
    return step;
}

bool isBoolean(Operation operation) {
    return operation == Operation::Difference || operation == Operation::Union ||
           operation == Operation::Intersection;
}

void maybeTurnScene(SplitMix64& rng, cli::Scene& scene, int percent) {
    // A skipped turn leaves both angles as they were and draws neither, which shifts what later
    // draws from `rng` return.
    if (!rng.chance(percent)) return;
    scene.sceneYaw = drawHundredths(rng, -180.0, 180.0);
    scene.scenePitch = drawHundredths(rng, -180.0, 180.0);
}

}  // namespace solimbra::scenegen
