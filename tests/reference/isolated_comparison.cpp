#include "isolated_comparison.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "child_process.h"

// The children's messages, one JSON object a line: {"ours": STEP} and {"refusal": TEXT} from the
// one that runs ours, {"reference": STEP} from the one that runs the reference, and {"done": true}
// or {"error": TEXT} at the end (child_process.h). STEP holds the fields named here.
namespace solimbra::cli {
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(MeshStatistics, triangles, vertices, volume, surfaceArea, closed,
                                   openEdges)
}  // namespace solimbra::cli

namespace solimbra::reference {
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(ComputedMeasures, step, volume, surfaceArea)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(StepComparison, step, operation, optimize, ours, oursComputed,
                                   milliseconds)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(ReferenceStep, index, computed, reason, volume, operandVolume,
                                   roundedVolume, triangles, vertices, manifold, flat, milliseconds)

using Json = nlohmann::json;

ChainComparison compareChainIsolated(const std::string& name, const cli::Scene& scene,
                                     AlgorithmPaths paths, double stepTimeoutSeconds) {
    // At least a second, at most a day (poll takes an int of milliseconds).
    const double timeout = std::clamp(stepTimeoutSeconds, 1.0, 86400.0);
    ChainComparison chain;
    chain.name = name;
    chain.scene = scene;

    // Ours, as solimbra-cli runs it.
    const auto oursStopped = runInChild(
        [&](const Emit& emit) {
            const auto refusal = runOurChain(scene, paths, [&](const StepComparison& step) {
                emit(Json{{"ours", step}});
            });
            if (refusal) emit(Json{{"refusal", *refusal}});
        },
        [&](const Json& message) {
            if (message.contains("ours")) chain.addOurs(message["ours"].get<StepComparison>());
            if (message.contains("refusal")) chain.refusal = message["refusal"].get<std::string>();
        },
        timeout);
    if (oursStopped) chain.addOurFailure(*oursStopped);

    // The reference, for the steps we finished.
    const cli::Scene finished = chain.finishedSteps();
    if (finished.steps.empty()) return chain;
    std::size_t references = 0;
    const auto referenceStopped = runInChild(
        [&](const Emit& emit) {
            runReferenceChain(finished, [&](const ReferenceStep& r) {
                emit(Json{{"reference", r}});
            });
        },
        [&](const Json& message) {
            chain.addReference(message["reference"].get<ReferenceStep>());
            ++references;
        },
        timeout);
    if (referenceStopped) {
        for (std::size_t i = references; i < chain.steps.size(); ++i) {
            ReferenceStep missing;
            missing.index = i;
            missing.reason = "the exact reference " + *referenceStopped;
            if (i > references) {
                missing.reason = "no reference since steps[" + std::to_string(references) +
                                 "]: " + missing.reason;
            }
            chain.addReference(missing);
        }
    }

    return chain;
}

}  // namespace solimbra::reference
