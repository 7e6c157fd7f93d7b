#include "chain_comparison.h"

#include <cmath>
#include <limits>

#include "cli/cli_error.h"
#include "cli/scene_run.h"
#include "cli/step_record.h"

namespace solimbra::reference {

double relativeVolumeError(double volume, double exact, double operandVolume) {
    const double difference = std::fabs(volume - exact);
    if (exact > 0.0) return difference / exact;
    if (operandVolume > 0.0) return difference / operandVolume;
    return difference == 0.0 ? 0.0 : std::numeric_limits<double>::infinity();
}

ChainComparison compareChain(const std::string& name, const cli::Scene& scene) {
    ChainComparison chain;
    chain.name = name;
    chain.scene = scene;

    // Ours first, the whole chain, as solimbra-cli --stats runs and measures it.
    try {
        cli::runScene(scene, [&](const cli::StepOutcome& outcome) {
            const cli::StepRecord record = cli::recordStep(scene.steps[outcome.index], outcome);
            StepComparison step;
            step.step = record.step;
            step.operation = record.operation;
            step.optimize = record.optimize;
            step.ours = record.statistics;
            step.milliseconds = record.milliseconds;
            chain.steps.push_back(step);
        });
    } catch (const cli::SceneError& error) {
        chain.refusal = error.what();
    }

    // Then the reference, for the steps we computed.
    runReferenceChain(scene, [&](const ReferenceStep& reference) {
        if (reference.index >= chain.steps.size()) return;
        StepComparison& step = chain.steps[reference.index];
        step.reference = reference;
        const auto errorOf = [&](double volume) {
            return reference.computed
                       ? relativeVolumeError(volume, reference.volume, reference.operandVolume)
                       : std::numeric_limits<double>::quiet_NaN();
        };
        step.error = errorOf(step.ours.volume);
        step.roundingError = reference.manifold ? errorOf(reference.roundedVolume)
                                                : std::numeric_limits<double>::quiet_NaN();
        step.wrong = !step.ours.closed || (reference.computed && !(step.error <= kRightVolumeError));
        if (step.wrong && !chain.firstWrong) chain.firstWrong = step.step;
    });
    return chain;
}

}  // namespace solimbra::reference
