#pragma once
// Building blocks of the scene families: numbers on a decimal grid, operands and steps.
//
// Every drawn number is a whole multiple of a decimal step (0.01, 0.5, ...) computed as
// count / (1 / step) in double and rounded to float, so a scene file shows it as the short decimal
// a user would type, and reading that file back gives the very same float.

#include <span>

#include "cli/scene.h"
#include "splitmix64.h"

namespace solimbra::scenegen {

// A multiple of 1 / perUnit in [low, high] (both multiples of it), e.g. perUnit 100 for
// hundredths, 2 for halves.
float drawOnGrid(SplitMix64& rng, double low, double high, int perUnit);
inline float drawHundredths(SplitMix64& rng, double low, double high) {
    return drawOnGrid(rng, low, high, 100);
}
inline float drawHalves(SplitMix64& rng, double low, double high) {
    return drawOnGrid(rng, low, high, 2);
}

// value rounded to hundredths, as a float (for numbers computed from drawn ones).
float roundToHundredths(double value);

// Three hundredths in [low, high] each.
Vec3f drawVector(SplitMix64& rng, double low, double high);
// Any rotation: each field in [-180, 180] degrees, in hundredths.
Vec3f drawRotation(SplitMix64& rng);

// One element of `choices`, each as likely.
template <typename T>
const T& pick(SplitMix64& rng, std::span<const T> choices) {
    return choices[static_cast<std::size_t>(
        rng.between(0, static_cast<int64_t>(choices.size()) - 1))];
}

cli::SceneOperand box(Vec3f position, Vec3f scale, Vec3f rotation = {});
// A cylinder of the given radius and height (scale x = z = radius, y = height: the primitive
// has radius 100 and height 100, and scale is in percent).
cli::SceneOperand cylinder(Vec3f position, float radius, float height, Vec3f rotation = {});

// A step with object B.
cli::SceneStep booleanStep(Operation operation, const cli::SceneOperand& b, bool optimize);
// A step of a clean-up mode, which reads no object B (it keeps the default operand, as a scene
// file without "b" gives it).
cli::SceneStep cleanUpStep(Operation operation);

bool isBoolean(Operation operation);

// Turns the whole scene (both angles in hundredths of a degree) with the given chance in percent,
// so that planes the parts share no longer lie along the axes.
void maybeTurnScene(SplitMix64& rng, cli::Scene& scene, int percent);

}  // namespace solimbra::scenegen
