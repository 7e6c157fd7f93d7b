// Random chains: the scenes a new user makes by trying every field and button. Object A and each
// object B are a box or a cylinder placed near each other in any rotation; the scene may be
// turned; scales are ordinary, mirrored, tiny or flat; the operations and both clean-up modes
// come in any order, optimize on or off.
#include <array>

#include "scene_draws.h"
#include "scene_families.h"

namespace solimbra::scenegen {
namespace {

constexpr int kMaxSteps = 6;
// Positions of object A within this distance of the origin on each axis, object B within
// kNearOffset of object A, so that most steps overlap.
constexpr double kPositionRange = 40.0;
constexpr double kNearOffset = 50.0;

// Scales in percent, each axis: ordinary, mirrored (one, two or three axes negative), tiny (a
// solid a few hundredths of a unit to two units across), flat (an axis at 0, the empty solid),
// large.
Vec3f drawScale(SplitMix64& rng) {
    const int64_t kind = rng.between(0, 99);
    if (kind < 70) return drawVector(rng, 20.0, 150.0);
    if (kind < 82) {
        Vec3f scale = drawVector(rng, 20.0, 150.0);
        const int64_t negated = rng.between(1, 3);
        const int64_t first = rng.between(0, 2);
        float* axes[3] = {&scale.x, &scale.y, &scale.z};
        for (int64_t n = 0; n < negated; ++n) *axes[(first + n) % 3] *= -1.0f;
        return scale;
    }
    if (kind < 94) {
        if (rng.chance(50)) return drawVector(rng, 0.05, 2.0);
        Vec3f scale = drawVector(rng, 20.0, 150.0);
        float* axes[3] = {&scale.x, &scale.y, &scale.z};
        *axes[rng.between(0, 2)] = drawHundredths(rng, 0.05, 2.0);
        return scale;
    }
    if (kind < 97) {
        Vec3f scale = drawVector(rng, 20.0, 150.0);
        float* axes[3] = {&scale.x, &scale.y, &scale.z};
        *axes[rng.between(0, 2)] = 0.0f;
        return scale;
    }
    return drawVector(rng, 150.0, 400.0);
}

// Any rotation mostly; a fifth of the operands stand square (multiples of 90 degrees), where faces
// of different operands meet in shared planes.
Vec3f drawOrientation(SplitMix64& rng) {
    if (rng.chance(80)) return drawRotation(rng);
    return Vec3f{90.0f * static_cast<float>(rng.between(-2, 2)),
                 90.0f * static_cast<float>(rng.between(-2, 2)),
                 90.0f * static_cast<float>(rng.between(-2, 2))};
}

cli::SceneOperand drawOperand(SplitMix64& rng, Vec3f position) {
    cli::SceneOperand operand;
    operand.kind = rng.chance(50) ? PrimitiveKind::Box : PrimitiveKind::Cylinder;
    operand.placement.position = position;
    operand.placement.rotation = drawOrientation(rng);
    operand.placement.scale = drawScale(rng);
    return operand;
}

// Operations by weight: the three Boolean operations most, the clean-up modes now and then.
Operation drawOperation(SplitMix64& rng) {
    const int64_t draw = rng.between(0, 99);
    if (draw < 30) return Operation::Difference;
    if (draw < 55) return Operation::Union;
    if (draw < 80) return Operation::Intersection;
    if (draw < 90) return Operation::Discontinuity;
    return Operation::Merging;
}

}  // namespace

cli::Scene randomChain(SplitMix64& rng) {
    cli::Scene scene;
    scene.a = drawOperand(rng, drawVector(rng, -kPositionRange, kPositionRange));
    const Vec3f& nearA = scene.a.placement.position;
    maybeTurnScene(rng, scene, 50);
    const int64_t steps = rng.between(1, kMaxSteps);
    for (int64_t i = 0; i < steps; ++i) {
        const Operation operation = drawOperation(rng);
        if (!isBoolean(operation)) {
            scene.steps.push_back(cleanUpStep(operation));
            continue;
        }
        const Vec3f offset = drawVector(rng, -kNearOffset, kNearOffset);
        const cli::SceneOperand b = drawOperand(
            rng, Vec3f{roundToHundredths(nearA.x + offset.x), roundToHundredths(nearA.y + offset.y),
                       roundToHundredths(nearA.z + offset.z)});
        scene.steps.push_back(booleanStep(operation, b, rng.chance(50)));
    }
    return scene;
}

}  // namespace solimbra::scenegen
