/*
 * Runs a scene's chain through our operations, then through the exact reference, and turns each
 * pair of volumes into errors and a verdict. Our steps must be stored first, because a reference
 * is matched by index to a step already in the list. Until it arrives, a step's errors are NaN and
 * its verdict rests on closedness alone. Adding a step or a reference also keeps firstWrong at the
 * lowest wrong index.
 */
#include "chain_comparison.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "cli/cli_error.h"
#include "cli/scene_run.h"
#include "cli/step_record.h"
#include "mesh/flat_solid.h"

namespace solimbra::reference {
namespace {

constexpr double kNoValue = std::numeric_limits<double>::quiet_NaN();

}  // namespace

double relativeVolumeError(double volume, double exact, double operandVolume) {
    const double difference = std::fabs(volume - exact);
    // An exact volume of zero or less gives no scale, so the operand's is used: 5 against an exact
    // 0 with an operand of 1000 gives 0.005.
    if (exact > 0.0) return difference / exact;
    if (operandVolume > 0.0) return difference / operandVolume;
    return difference == 0.0 ? 0.0 : std::numeric_limits<double>::infinity();
}

double solidVolume(double volume, double surfaceArea) {
    return enclosesNoVolume(volume, surfaceArea) ? 0.0 : volume;
}

bool StepComparison::explainedByRounding() const {
    // Without a reference computedError is NaN and the comparison is false, so such a step is
    // never explained.
    return wrong && failure.empty() && ours.closed && computedError <= kRightVolumeError;
}

void ChainComparison::addOurs(const StepComparison& ours) {
    StepComparison step = ours;
    step.reference = ReferenceStep{};
    step.reference.index = step.step;
    step.reference.reason = "the exact reference has not run";
    step.error = kNoValue;
    step.roundingError = kNoValue;
    step.computedError = kNoValue;
    step.wrong = !step.ours.closed;
    steps.push_back(step);
    if (step.wrong && !firstWrong) firstWrong = step.step;
}

void ChainComparison::addOurFailure(const std::string& why) {
    StepComparison step;
    step.step = steps.size();
    // A failure can come after the scene's last step; operation and optimize then keep their
    // defaults.
    if (step.step < scene.steps.size()) {
        step.operation = scene.steps[step.step].operation;
        step.optimize = scene.steps[step.step].optimize;
    }
    step.failure = why;
    step.error = kNoValue;
    step.roundingError = kNoValue;
    step.computedError = kNoValue;
    step.reference.index = step.step;
    step.reference.reason = "our computation did not finish";
    step.wrong = true;
    steps.push_back(step);
    if (!firstWrong) firstWrong = step.step;
}

void ChainComparison::addReference(const ReferenceStep& reference) {
    // A step that did not finish keeps its reason and stays wrong, whatever the reference says.
    if (reference.index >= steps.size() || !steps[reference.index].failure.empty()) return;
    StepComparison& step = steps[reference.index];
    step.reference = reference;
    const double exact = reference.flat ? 0.0 : reference.volume;
    const auto errorOf = [&](double volume) {
        return reference.computed ? relativeVolumeError(volume, exact, reference.operandVolume)
                                  : kNoValue;
    };
    step.error = errorOf(solidVolume(step.ours.volume, step.ours.surfaceArea));
    step.computedError =
        errorOf(solidVolume(step.oursComputed.volume, step.oursComputed.surfaceArea));
    step.roundingError =
        reference.manifold ? errorOf(reference.flat ? 0.0 : reference.roundedVolume) : kNoValue;
    // Written as !(error <= bound) so that a NaN error counts as wrong. An open surface stays
    // wrong here, so a verdict only ever turns from right to wrong and firstWrong never needs
    // clearing.
    step.wrong = !step.ours.closed || (reference.computed && !(step.error <= kRightVolumeError));
    if (step.wrong && (!firstWrong || step.step < *firstWrong)) firstWrong = step.step;
}

cli::Scene ChainComparison::finishedSteps() const {
    cli::Scene finished = scene;
    std::size_t count = steps.size();
    // Only the last step can be a failure, as nothing follows one: three stored steps with the
    // third failed leave two for the reference.
    if (count > 0 && !steps.back().failure.empty()) --count;
    finished.steps.resize(std::min(count, finished.steps.size()));
    return finished;
}

std::optional<std::string> runOurChain(const cli::Scene& scene, AlgorithmPaths paths,
                                       const std::function<void(const StepComparison&)>& onStep) {
    try {
        cli::runScene(scene, paths, [&](const cli::StepOutcome& outcome) {
            const cli::StepRecord record = cli::recordStep(scene.steps[outcome.index], outcome);
            StepComparison step;
            step.step = record.step;
            step.operation = record.operation;
            step.optimize = record.optimize;
            step.ours = record.statistics;
            step.milliseconds = record.milliseconds;
            step.oursComputed = computedMeasures(outcome);
            onStep(step);
        });
    } catch (const cli::SceneError& error) {
        return std::string(error.what());
    }
    return std::nullopt;
}

ChainComparison compareChain(const std::string& name, const cli::Scene& scene,
                             AlgorithmPaths paths) {
    ChainComparison chain;
    chain.name = name;
    chain.scene = scene;
    chain.refusal =
        runOurChain(scene, paths, [&](const StepComparison& step) { chain.addOurs(step); });
    const cli::Scene finished = chain.finishedSteps();
    if (!finished.steps.empty()) {
        runReferenceChain(finished,
                          [&](const ReferenceStep& reference) { chain.addReference(reference); });
    }
    return chain;
}

}  // namespace solimbra::reference
