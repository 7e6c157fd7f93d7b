/*
 * Compares scenes exactly and gives operations the names that scene files use. The comparisons
 * build up from single floats through vectors, placements and operands to whole scenes, and every
 * float in them goes through the one bitwise test.
 */
#include "cli/scene.h"

#include <bit>
#include <cstdint>

namespace solimbra::cli {
namespace {

// Compares bits, not values: 0.0f and -0.0f differ here though == calls them equal, and a NaN
// matches a NaN with the same bits.
bool same(float p, float q) { return std::bit_cast<uint32_t>(p) == std::bit_cast<uint32_t>(q); }

bool same(const Vec3f& p, const Vec3f& q) {
    return same(p.x, q.x) && same(p.y, q.y) && same(p.z, q.z);
}

bool sameOperand(const SceneOperand& p, const SceneOperand& q) {
    return p.kind == q.kind && samePlacement(p.placement, q.placement);
}

}  // namespace

// The scene parser matches "op" against these strings and the writer emits them, so changing one
// makes scenes saved earlier unreadable.
const char* operationName(Operation operation) {
    switch (operation) {
        case Operation::Difference: return "difference";
        case Operation::Union: return "union";
        case Operation::Intersection: return "intersection";
        case Operation::Discontinuity: return "discontinuity";
        case Operation::Merging: return "merge";
    }
    return "unknown";
}

bool samePlacement(const Placement& p, const Placement& q) {
    return same(p.position, q.position) && same(p.rotation, q.rotation) && same(p.scale, q.scale);
}

bool sameAngles(const SceneAngles& p, const SceneAngles& q) {
    return same(p.yaw, q.yaw) && same(p.pitch, q.pitch);
}

bool sameScene(const Scene& p, const Scene& q) {
    // The step counts must match before the loop runs, since it indexes q.steps up to the size of
    // p.steps.
    if (!sameOperand(p.a, q.a) || !same(p.sceneYaw, q.sceneYaw) ||
        !same(p.scenePitch, q.scenePitch) || p.steps.size() != q.steps.size())
        return false;
    for (std::size_t i = 0; i < p.steps.size(); ++i) {
        const SceneStep& s = p.steps[i];
        const SceneStep& t = q.steps[i];
        if (!sameOperand(s.b, t.b) || s.operation != t.operation || s.optimize != t.optimize ||
            !samePlacement(s.a, t.a) || !sameAngles(s.angles, t.angles) ||
            !sameAngles(s.bAngles, t.bAngles))
            return false;
    }
    return true;
}

bool isCleanUpMode(Operation operation) {
    return operation == Operation::Discontinuity || operation == Operation::Merging;
}

}  // namespace solimbra::cli
