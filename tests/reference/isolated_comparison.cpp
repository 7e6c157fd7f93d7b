#include "isolated_comparison.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "child_process.h"

namespace solimbra::reference {
namespace {

using Json = nlohmann::json;

// The children's messages, one JSON object a line: {"ours": STEP} and {"refusal": TEXT} from the
// one that runs ours, {"reference": STEP} from the one that runs the reference, and {"done": true}
// or {"error": TEXT} at the end.
Json oursJson(const StepComparison& step) {
    const cli::MeshStatistics& s = step.ours;
    return Json{{"step", step.step},        {"op", static_cast<int>(step.operation)},
                {"optimize", step.optimize}, {"triangles", s.triangles},
                {"vertices", s.vertices},    {"volume", s.volume},
                {"surfaceArea", s.surfaceArea}, {"closed", s.closed},
                {"openEdges", s.openEdges},  {"ms", step.milliseconds}};
}

StepComparison oursFrom(const Json& json) {
    StepComparison step;
    step.step = json.at("step").get<std::size_t>();
    step.operation = static_cast<Operation>(json.at("op").get<int>());
    step.optimize = json.at("optimize").get<bool>();
    step.ours.triangles = json.at("triangles").get<std::size_t>();
    step.ours.vertices = json.at("vertices").get<std::size_t>();
    step.ours.volume = json.at("volume").get<double>();
    step.ours.surfaceArea = json.at("surfaceArea").get<double>();
    step.ours.closed = json.at("closed").get<bool>();
    step.ours.openEdges = json.at("openEdges").get<std::size_t>();
    step.milliseconds = json.at("ms").get<double>();
    return step;
}

Json referenceJson(const ReferenceStep& r) {
    return Json{{"index", r.index},         {"computed", r.computed},
                {"reason", r.reason},       {"volume", r.volume},
                {"operandVolume", r.operandVolume}, {"roundedVolume", r.roundedVolume},
                {"triangles", r.triangles}, {"vertices", r.vertices},
                {"manifold", r.manifold},   {"ms", r.milliseconds}};
}

ReferenceStep referenceFrom(const Json& json) {
    ReferenceStep r;
    r.index = json.at("index").get<std::size_t>();
    r.computed = json.at("computed").get<bool>();
    r.reason = json.at("reason").get<std::string>();
    r.volume = json.at("volume").get<double>();
    r.operandVolume = json.at("operandVolume").get<double>();
    r.roundedVolume = json.at("roundedVolume").get<double>();
    r.triangles = json.at("triangles").get<std::size_t>();
    r.vertices = json.at("vertices").get<std::size_t>();
    r.manifold = json.at("manifold").get<bool>();
    r.milliseconds = json.at("ms").get<double>();
    return r;
}

}  // namespace

ChainComparison compareChainIsolated(const std::string& name, const cli::Scene& scene,
                                     double stepTimeoutSeconds) {
    // At least a second, at most a day (poll takes an int of milliseconds).
    const double timeout = std::clamp(stepTimeoutSeconds, 1.0, 86400.0);
    ChainComparison chain;
    chain.name = name;
    chain.scene = scene;

    // Ours, as solimbra-cli runs it.
    const auto oursStopped = runInChild(
        [&](const Emit& emit) {
            const auto refusal = runOurChain(scene, [&](const StepComparison& step) { emit(Json{{"ours", oursJson(step)}}); });
            if (refusal) emit(Json{{"refusal", *refusal}});
        },
        [&](const Json& message) {
            if (message.contains("ours")) chain.addOurs(oursFrom(message["ours"]));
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
            runReferenceChain(finished, [&](const ReferenceStep& r) { emit(Json{{"reference", referenceJson(r)}}); });
        },
        [&](const Json& message) {
            chain.addReference(referenceFrom(message["reference"]));
            ++references;
        },
        timeout);
    if (referenceStopped) {
        for (std::size_t i = references; i < chain.steps.size(); ++i) {
            ReferenceStep missing;
            missing.index = i;
            missing.reason = "the exact reference " + *referenceStopped;
            if (i > references) {
                missing.reason = "no reference since steps[" + std::to_string(references) + "]: " + missing.reason;
            }
            chain.addReference(missing);
        }
    }
    return chain;
}

}  // namespace solimbra::reference
