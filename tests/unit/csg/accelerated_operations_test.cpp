// Whole operations with the accelerated paths against the straightforward ones: the exported
// results must be the same bytes, step after step of chains whose results grow, with and without
// "Optimizacija".
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <vector>

#include "csg_scene.h"
#include "mesh/algorithm_paths.h"
#include "test_support.h"

namespace solimbra {
namespace {

using test::boxOperand;
using test::cylinderOperand;
using test::GeometryTest;
using test::SceneOperand;

using AcceleratedOperations = GeometryTest;

bool sameMesh(const std::optional<RenderMesh>& a, const std::optional<RenderMesh>& b) {
    if (a.has_value() != b.has_value()) return false;
    if (!a) return true;
    return a->vertices.size() == b->vertices.size() && a->indices == b->indices &&
           std::memcmp(a->vertices.data(), b->vertices.data(),
                       a->vertices.size() * sizeof(RenderVertex)) == 0;
}

// A chain: object A, then operands applied in turn, each result made object A.
struct Step {
    SceneOperand b;
    Operation operation;
    bool optimize;
};

// The accelerated side runs the whole chain in one workspace, as the program does, so the storage
// it keeps from step to step is lent to the next step's trees and grids; the reference side
// starts every step afresh.
void expectSameChain(SceneOperand a, const std::vector<Step>& steps, test::SceneRotation rotation) {
    SceneOperand fast = a;
    CsgWorkspace kept;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "step " << i);
        std::optional<RenderMesh> reference, accelerated;
        {
            CsgWorkspace workspace;
            reference = test::computeScene(workspace, a, steps[i].b, steps[i].operation,
                                           steps[i].optimize, rotation, AlgorithmPaths::Reference);
        }
        accelerated = test::computeScene(kept, fast, steps[i].b, steps[i].operation,
                                         steps[i].optimize, rotation, AlgorithmPaths::Accelerated);
        ASSERT_TRUE(sameMesh(reference, accelerated));
        if (!reference) return;
        a.mesh = *reference;
        fast.mesh = *accelerated;
    }
}

TEST_F(AcceleratedOperations, ChainsGiveTheSameResultsAsTheStraightforwardPaths) {
    struct Case {
        const char* name;  // why the case exists
        SceneOperand a;
        std::vector<Step> steps;
        test::SceneRotation rotation;
    };
    std::vector<Case> cases;
    // The default scene, every operation and mode: small meshes, the straightforward choice.
    cases.push_back({"default scene", boxOperand({0, 0, 0}, {0, 0, 0}, {100, 10, 100}), {}, {}});
    for (const Operation operation :
         {Operation::Difference, Operation::Union, Operation::Intersection}) {
        for (const bool optimize : {false, true}) {
            cases.back().steps.push_back(
                {boxOperand({20, 20, 20}, {0, 0, 0}, {20, 100, 20}), operation, optimize});
        }
    }
    // A drilled slab: large nodes, flat chains, crossing vertices shared along long faces.
    cases.push_back({"drill chain", boxOperand({0, 0, 0}, {0, 0, 0}, {200, 10, 200}), {}, {}});
    for (int i = 0; i < 9; ++i) {
        cases.back().steps.push_back(
            {cylinderOperand({-60.0f + 60.0f * static_cast<float>(i % 3), 0,
                              -60.0f + 60.0f * static_cast<float>(i / 3)},
                             {0, 0, 0}, {5, 50, 5}),
             Operation::Difference, false});
    }
    // United boxes: coplanar faces, welded corners.
    cases.push_back({"union chain", boxOperand({0, 0, 0}, {0, 0, 0}, {10, 10, 10}), {}, {}});
    for (int i = 1; i < 9; ++i) {
        cases.back().steps.push_back(
            {boxOperand({8.0f * static_cast<float>(i % 3), 0, 8.0f * static_cast<float>(i / 3)},
                        {0, 0, 0}, {10, 10, 10}),
             Operation::Union, i % 4 == 3});
    }
    // Turned solids under a scene rotation, every operation: planes in general directions.
    cases.push_back(
        {"turned", cylinderOperand({5, 0, -3}, {20, 10, 0}, {60, 80, 60}), {}, {25, -10}});
    for (int i = 0; i < 6; ++i) {
        cases.back().steps.push_back(
            {boxOperand({-20.0f + 9.0f * static_cast<float>(i), 10, 0},
                        {15.0f * static_cast<float>(i), 30, 5}, {30, 140, 25}),
             static_cast<Operation>(i % 3), i % 2 == 1});
    }
    // Far from the origin: large offsets in every plane.
    cases.push_back(
        {"far away", boxOperand({5000, -4000, 3000}, {0, 0, 0}, {100, 50, 100}), {}, {}});
    for (int i = 0; i < 4; ++i) {
        cases.back().steps.push_back(
            {cylinderOperand({5000.0f - 30.0f + 20.0f * static_cast<float>(i), -4000, 3000},
                             {0, 0, 0}, {8, 100, 8}),
             Operation::Difference, false});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expectSameChain(c.a, c.steps, c.rotation);
    }
}

}  // namespace
}  // namespace solimbra
