#include "cleanup/boolean_chains.h"

#include <cmath>
#include <optional>
#include <utility>
#include <vector>

#include "csg/random_geometry.h"

namespace solimbra::test {
namespace {

constexpr Operation kBooleanOperations[] = {Operation::Difference, Operation::Union,
                                            Operation::Intersection};

// A rotation: a quarter of the time whole quarter turns (faces in the planes of the other
// operand's faces), otherwise any angles.
Vec3f randomRotation(Random& random) {
    if (random.chance(0.25)) {
        return {90.0f * static_cast<float>(random.below(4)),
                90.0f * static_cast<float>(random.below(4)),
                90.0f * static_cast<float>(random.below(4))};
    }
    return {static_cast<float>(random.between(-180, 180)),
            static_cast<float>(random.between(-180, 180)),
            static_cast<float>(random.between(-180, 180))};
}

// A position: on a grid of 10 half of the time (touching and flush faces), otherwise anywhere.
Vec3f randomPosition(Random& random, double reach) {
    auto coordinate = [&] {
        if (random.chance(0.5)) return static_cast<float>(10 * random.below(7) - 30);
        return static_cast<float>(random.between(-reach, reach));
    };
    const float x = coordinate();
    const float y = coordinate();
    return {x, y, coordinate()};
}

SceneOperand randomOperand(Random& random) {
    const Vec3f position = randomPosition(random, 40);
    const Vec3f rotation = randomRotation(random);
    const Vec3f scale{static_cast<float>(random.between(40, 140)),
                      static_cast<float>(random.between(40, 140)),
                      static_cast<float>(random.between(40, 140))};
    return random.chance(0.5) ? boxOperand(position, rotation, scale)
                              : cylinderOperand(position, rotation, scale);
}

// Runs the steps from object A on, each result becoming object A with A's placement.
void runChain(int chain, SceneOperand a,
              const std::vector<std::pair<SceneOperand, Operation>>& steps, bool optimize,
              const std::function<void(const ChainStep&, CsgWorkspace&)>& visit) {
    for (std::size_t i = 0; i < steps.size(); ++i) {
        CsgWorkspace workspace;
        const SceneOperand& b = steps[i].first;
        std::optional<RenderMesh> result = computeScene(workspace, a, b, steps[i].second, optimize);
        ChainStep step{chain, static_cast<int>(i), steps[i].second, optimize, &a, &b, nullptr};
        if (!result) {  // an empty object A ends the chain
            visit(step, workspace);
            return;
        }
        SceneOperand next{std::move(*result), a.placement};
        step.resultAsA = &next;
        visit(step, workspace);
        a = std::move(next);
    }
}

// The grid of make_scaling_scenes.py: count points on a square grid centred on the origin, at most
// halfExtent from it, rounded to three decimals.
std::vector<std::pair<float, float>> grid(int count, double halfExtent) {
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count))));
    const double spacing = 2.0 * halfExtent / std::max(side - 1, 1);
    const double start = -spacing * (side - 1) / 2.0;
    auto rounded = [](double v) { return static_cast<float>(std::round(v * 1000.0) / 1000.0); };
    std::vector<std::pair<float, float>> points;
    for (int i = 0; i < side; ++i) {
        for (int j = 0; j < side; ++j) {
            if (static_cast<int>(points.size()) < count)
                points.push_back({rounded(start + j * spacing), rounded(start + i * spacing)});
        }
    }
    return points;
}

}  // namespace

void forEachRandomResult(uint64_t seed, int chains,
                         const std::function<void(const ChainStep&, CsgWorkspace&)>& visit) {
    for (int chain = 0; chain < chains; ++chain) {
        Random random(seed + static_cast<uint64_t>(chain));
        const SceneOperand a = randomOperand(random);
        std::vector<std::pair<SceneOperand, Operation>> steps;
        const int count = 1 + random.below(3);
        for (int i = 0; i < count; ++i)
            steps.push_back({randomOperand(random), kBooleanOperations[random.below(3)]});
        runChain(chain, a, steps, false, visit);
    }
}

void forEachDrillStep(int count, bool optimize,
                      const std::function<void(const ChainStep&, CsgWorkspace&)>& visit) {
    std::vector<std::pair<SceneOperand, Operation>> steps;
    for (const auto& [x, z] : grid(count, 85.0))
        steps.push_back({cylinderOperand({x, 0, z}, {0, 0, 0}, {5, 50, 5}), Operation::Difference});
    runChain(0, boxOperand({0, 0, 0}, {0, 0, 0}, {200, 10, 200}), steps, optimize, visit);
}

void forEachUnionStep(int count, bool optimize,
                      const std::function<void(const ChainStep&, CsgWorkspace&)>& visit) {
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count))));
    std::vector<std::pair<float, float>> cells;
    for (int i = 0; i < side; ++i) {
        for (int j = 0; j < side; ++j) {
            if (static_cast<int>(cells.size()) < count)
                cells.push_back({static_cast<float>(8.0 * (j - (side - 1) / 2.0)),
                                 static_cast<float>(8.0 * (i - (side - 1) / 2.0))});
        }
    }
    std::vector<std::pair<SceneOperand, Operation>> steps;
    for (std::size_t k = 1; k < cells.size(); ++k) {
        steps.push_back({boxOperand({cells[k].first, 0, cells[k].second}, {0, 0, 0}, {10, 10, 10}),
                         Operation::Union});
    }
    runChain(0, boxOperand({cells[0].first, 0, cells[0].second}, {0, 0, 0}, {10, 10, 10}), steps,
             optimize, visit);
}

}  // namespace solimbra::test
