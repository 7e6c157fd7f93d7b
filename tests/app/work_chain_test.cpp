#include "work_chain.h"

#include <gtest/gtest.h>

#include <string>

#include "cli/scene_writer.h"

namespace solimbra {
namespace {

cli::SceneStep stepAt(float x, Operation operation) {
    cli::SceneStep step;
    step.b.placement.position = {x, 0.0f, 0.0f};
    step.operation = operation;
    step.a.scale = {100.0f, 10.0f, 100.0f};
    step.angles = {x, -x};
    step.bAngles = step.angles;
    return step;
}

TEST(WorkChain, AResultsChainIsItsObjectAsChainAndOneStep) {
    const Chain primitive{PrimitiveKind::Cylinder, nullptr};
    const Chain one = extended(primitive, stepAt(1, Operation::Union));
    const Chain two = extended(one, stepAt(2, Operation::Difference));
    const Chain branch = extended(one, stepAt(3, Operation::Merging));  // after an Undo

    EXPECT_TRUE(primitive.empty());
    EXPECT_EQ(two.last->before, one.last) << "the beginning is shared, not copied";
    EXPECT_EQ(branch.last->before, one.last);
    EXPECT_TRUE(two.sameAs(two));
    EXPECT_FALSE(two.sameAs(branch));
    EXPECT_FALSE(two.sameAs(extended(one, stepAt(2, Operation::Difference))))
        << "the same step computed again is a new step, not the saved one";

    const cli::Scene scene = sceneOf(two);
    EXPECT_EQ(scene.a.kind, PrimitiveKind::Cylinder);
    ASSERT_EQ(scene.steps.size(), 2u);
    EXPECT_EQ(scene.steps[0].b.placement.position.x, 1.0f);
    EXPECT_EQ(scene.steps[1].operation, Operation::Difference);
    // The scene's own placement of A and rotation are the first step's.
    EXPECT_EQ(scene.a.placement.scale.y, 10.0f);
    EXPECT_EQ(scene.sceneYaw, 1.0f);
    EXPECT_EQ(scene.scenePitch, -1.0f);
    // The chain of the scene gives the scene back.
    EXPECT_EQ(cli::sceneText(sceneOf(chainOf(scene))), cli::sceneText(scene));
}

TEST(WorkChain, ALongChainIsReleasedWithoutExhaustingTheStack) {
    Chain chain;
    // Released one link by one, 200 000 deep, on the program's 2 MiB stack.
    for (int i = 0; i < 200000; ++i) chain = extended(chain, stepAt(0, Operation::Merging));
    EXPECT_EQ(chain.last->length, 200000u);
    chain = Chain{};  // releases every link
    EXPECT_TRUE(chain.empty());
}

}  // namespace
}  // namespace solimbra
