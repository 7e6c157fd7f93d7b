#pragma once
// One scene's chain run twice side by side: by Solimbra's core, exactly as solimbra-cli runs it
// (the tool's own scene runner and the statistics of --stats), and by the exact reference
// (exact_reference.h). Each step's result is judged by its volume against the exact volume and by
// whether its surface is closed.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "cli/mesh_statistics.h"
#include "cli/scene.h"
#include "computed_measures.h"
#include "exact_reference.h"
#include "mesh/algorithm_paths.h"

namespace solimbra::reference {

// A step is right when its relative volume error is at most this and its surface is closed: the
// float rounding of a result's vertices alone moves a volume by about 1e-7 relative.
inline constexpr double kRightVolumeError = 1e-6;
// A looser bound, reported beside it: errors up to this are small slivers, beyond it whole
// features are lost or doubled.
inline constexpr double kNearVolumeError = 1e-4;

struct StepComparison {
    std::size_t step = 0;
    Operation operation = Operation::Difference;
    bool optimize = false;
    // Our result, measured as --stats measures it (the world-frame mesh), and measured where it
    // was computed, before export rounded it to float (computed_measures.h).
    cli::MeshStatistics ours;
    ComputedMeasures oursComputed;
    double milliseconds = 0.0;
    ReferenceStep reference;
    // |V - Vref| / Vref; NaN without reference (see relativeVolumeError).
    double error = 0.0;
    // The same error of the exact result with its vertices rounded to float: how far from the
    // exact volume a result written in floats is bound to be. NaN without reference.
    double roundingError = 0.0;
    // The error of our result measured where it was computed, before it was rounded to float.
    // NaN without reference.
    double computedError = 0.0;
    // Not closed, or an error beyond kRightVolumeError, or the computation did not finish.
    bool wrong = false;

    // Wrong by volume alone, and within kRightVolumeError before our result was rounded to
    // float: that rounding makes the error.
    bool explainedByRounding() const;
    // Set when our computation of this step did not finish (it ran beyond its time or ended the
    // process that ran it): why. `ours` is empty then, and the chain has no later step.
    std::string failure;
};

struct ChainComparison {
    std::string name;
    cli::Scene scene;
    // Set when solimbra-cli refuses the scene (the message); the steps before the refusal are kept.
    std::optional<std::string> refusal;
    std::vector<StepComparison> steps;
    std::optional<std::size_t> firstWrong;

    // Our result of the next step, with step, operation, optimize, ours and milliseconds set.
    void addOurs(const StepComparison& ours);
    // Our computation of the next step did not finish, for the reason given.
    void addOurFailure(const std::string& why);
    // The reference of one of our steps (matched by index; others are ignored), and the verdict.
    void addReference(const ReferenceStep& reference);
    // The scene cut to the steps we finished: all the reference needs to compute.
    cli::Scene finishedSteps() const;
};

// Our side of a chain, as solimbra-cli --stats runs and measures it: hands each step to `onStep`
// (as for ChainComparison::addOurs) and returns the tool's refusal message, if it refuses the
// scene.
std::optional<std::string> runOurChain(const cli::Scene& scene, AlgorithmPaths paths,
                                       const std::function<void(const StepComparison&)>& onStep);

// The relative volume error of a result of volume `volume` whose exact volume is `exact`. An empty
// exact result has no scale of its own: the error is then measured against `operandVolume`, the
// larger operand's exact volume (infinite for any volume at all when that is 0 too).
double relativeVolumeError(double volume, double exact, double operandVolume);

// The volume a result stands for: none when it encloses no volume by the operations' contract (its
// mean thickness 2|V|/S below the flat-solid bound, mesh/flat_solid.h), its volume otherwise. The
// errors are measured between these, so that a sliver without thickness and the empty solid are
// one result, as the operations take them.
double solidVolume(double volume, double surfaceArea);

// Runs the scene both ways in this process and compares every step. Uses the geometry arena: no
// computation may be running meanwhile. (isolated_comparison.h runs the same in child processes.)
ChainComparison compareChain(const std::string& name, const cli::Scene& scene,
                             AlgorithmPaths paths);

}  // namespace solimbra::reference
