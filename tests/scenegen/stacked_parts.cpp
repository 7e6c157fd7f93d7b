// Stacked and touching parts: boxes and cylinders set on top of each other (each one's bottom
// exactly on the top of the one below) or side by side (face to face), of equal or different
// sizes, united one by one; now and then a touching part is subtracted (which leaves the solid as
// it is) or intersected (which leaves nothing but the contact). Sizes are whole or half units and
// positions quarter units.
#include "scene_draws.h"
#include "scene_families.h"

namespace solimbra::scenegen {
namespace {

constexpr int kQuarters = 4;

struct Part {
    bool isBox = true;
    Vec3f centre;
    Vec3f size;  // extent along x, y, z
};

cli::SceneOperand operandOf(const Part& part) {
    if (part.isBox) return box(part.centre, part.size);
    return cylinder(part.centre, part.size.x / 2.0f, part.size.y);
}

// The next part's size: the same footprint as the last part, or drawn anew.
Vec3f drawSize(SplitMix64& rng, const Vec3f& last) {
    const float height = drawHalves(rng, 3.0, 30.0);
    if (rng.chance(30)) return Vec3f{last.x, height, last.z};
    return Vec3f{drawHalves(rng, 5.0, 60.0), height, drawHalves(rng, 5.0, 60.0)};
}

// Sets `next` on top of `last`, its centre shifted by at most half the smaller width.
Part stackedOn(SplitMix64& rng, const Part& last, Vec3f size, bool isBox) {
    const double shiftX = 0.5 * (size.x < last.size.x ? size.x : last.size.x);
    const double shiftZ = 0.5 * (size.z < last.size.z ? size.z : last.size.z);
    Part next{isBox, {}, size};
    next.centre.x =
        last.centre.x + (rng.chance(40) ? 0.0f : drawOnGrid(rng, -shiftX, shiftX, kQuarters));
    next.centre.y = last.centre.y + (last.size.y + size.y) / 2.0f;
    next.centre.z =
        last.centre.z + (rng.chance(40) ? 0.0f : drawOnGrid(rng, -shiftZ, shiftZ, kQuarters));
    return next;
}

// Sets `next` against the +x side of `last`, bottoms on one plane.
Part besides(SplitMix64& rng, const Part& last, Vec3f size, bool isBox) {
    const double shiftZ = 0.5 * (size.z < last.size.z ? size.z : last.size.z);
    Part next{isBox, {}, size};
    next.centre.x = last.centre.x + (last.size.x + size.x) / 2.0f;
    next.centre.y = last.centre.y + (size.y - last.size.y) / 2.0f;
    next.centre.z =
        last.centre.z + (rng.chance(50) ? 0.0f : drawOnGrid(rng, -shiftZ, shiftZ, kQuarters));
    return next;
}

}  // namespace

cli::Scene stackedParts(SplitMix64& rng) {
    const bool optimize = rng.chance(25);
    const bool tower = rng.chance(50);
    Part last{true, Vec3f{},
              Vec3f{drawHalves(rng, 10.0, 80.0), drawHalves(rng, 3.0, 30.0),
                    drawHalves(rng, 10.0, 80.0)}};
    cli::Scene scene;
    scene.a = operandOf(last);
    const int64_t parts = rng.between(1, 5);
    for (int64_t k = 0; k < parts; ++k) {
        // Cylinders stand on their round face, so they are stacked, not set side by side.
        const bool isBox = !tower || rng.chance(60);
        Vec3f size = drawSize(rng, last.size);
        if (!isBox) size.z = size.x;
        const Part next =
            tower ? stackedOn(rng, last, size, isBox) : besides(rng, last, size, isBox);
        const int64_t draw = rng.between(0, 99);
        const Operation operation = draw < 80   ? Operation::Union
                                    : draw < 90 ? Operation::Difference
                                                : Operation::Intersection;
        scene.steps.push_back(booleanStep(operation, operandOf(next), optimize));
        last = next;
    }
    maybeTurnScene(rng, scene, 40);
    return scene;
}

}  // namespace solimbra::scenegen
