/*
 * Turns compared chains into text: a one-line verdict or JSON lines for a single chain, and a
 * summary over the chains passed to add. add feeds a chain into the total and into its group's
 * tally through count, then through keepWorst into the length-limited lists, the reasons and the
 * slowest reference step. printSummary reads that state without changing it, so it reports what
 * was added up to that call. Errors may be NaN, so the way a comparison is written here decides
 * where such a step lands.
 */
#include "comparison_report.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <string_view>

namespace solimbra::reference {
namespace {

// The format must hold one conversion for a double. Text beyond 63 characters is cut, since
// snprintf keeps the last byte for the terminator.
std::string formatted(const char* format, double value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

std::string errorText(double error) {
    // NaN shows as a dash, while infinity goes on to the number format and reads "inf".
    if (std::isnan(error)) return "-";
    return formatted("%.2e", error);
}

std::string percent(std::size_t part, std::size_t whole) {
    // The dash also keeps a whole of 0 out of the division; 3 of 8 gives "37.5 %".
    return whole == 0 ? "-"
                      : formatted("%.1f %%",
                                  100.0 * static_cast<double>(part) / static_cast<double>(whole));
}

// "steps[12].b intersects itself" and "steps[3].b intersects itself" are one reason.
std::string withoutStepNumbers(const std::string& reason) {
    const std::string_view marker = "steps[";
    std::string text;
    std::size_t from = 0;
    for (std::size_t at = reason.find(marker); at != std::string::npos;
         at = reason.find(marker, from)) {
        const std::size_t close = reason.find(']', at);
        // A marker without a closing bracket ends the replacing, and the rest of the text is
        // copied unchanged.
        if (close == std::string::npos) break;
        text.append(reason, from, at - from).append(marker).append("k");
        // The next stretch starts on the bracket itself, so it is copied with the text after it.
        // In "steps[12].b" the bracket is at 8, the loop writes "steps[k", and the final append
        // adds "].b".
        from = close;
    }
    return text.append(reason, from, std::string::npos);
}

// The column layout of the group table and the worst-step table.
std::string padded(const std::string& text, std::size_t width) {
    // Text that fills or overflows its column still gets one space, so neighbours stay apart
    // although the row shifts: at width 8, 3 characters become 8 and 8 become 9.
    return text.size() >= width ? text + " " : text + std::string(width - text.size(), ' ');
}

}  // namespace

std::string chainLine(const ChainComparison& chain) {
    std::string line = chain.name + ": " + std::to_string(chain.scene.steps.size()) + " steps, ";
    if (chain.firstWrong) {
        // firstWrong is a position in chain.steps; the number printed is the step's own.
        const StepComparison& step = chain.steps[*chain.firstWrong];
        line += "first wrong step " + std::to_string(step.step) + " (" +
                cli::operationName(step.operation) + (step.optimize ? ", optimized" : "") + "): ";
        line += step.failure.empty()
                    ? "error " + errorText(step.error) + (step.ours.closed ? "" : ", not closed")
                    : "our computation " + step.failure;
        if (step.explainedByRounding()) {
            line += " (" + errorText(step.computedError) + " before rounding to float)";
        }
    } else {
        line += "right";
    }
    // Searched for right and wrong chains alike, so a line can say "right" and still name a gap in
    // the reference. Steps that carry a failure are passed over.
    const auto missing = std::find_if(
        chain.steps.begin(), chain.steps.end(),
        [](const StepComparison& s) { return !s.reference.computed && s.failure.empty(); });
    if (missing != chain.steps.end()) {
        line += "; no reference from step " + std::to_string(missing->step) + ": " +
                missing->reference.reason;
    }
    if (chain.refusal) line += "; refused by solimbra-cli: " + *chain.refusal;
    return line;
}

void printStepLines(const ChainComparison& chain, std::ostream& out) {
    for (const StepComparison& step : chain.steps) {
        // The ordered variant writes the keys in the order they are assigned below, and dump
        // without an indent keeps the object on one line.
        nlohmann::ordered_json json;
        json["scene"] = chain.name;
        json["step"] = step.step;
        json["op"] = cli::operationName(step.operation);
        json["optimize"] = step.optimize;
        json["volume"] = step.ours.volume;
        json["closed"] = step.ours.closed;
        json["openEdges"] = step.ours.openEdges;
        json["triangles"] = step.ours.triangles;
        json["reference"] = step.reference.computed;
        if (step.reference.computed) {
            // An error against an empty exact result with no operand volume is infinite, which
            // JSON has no number for.
            const auto errorJson = [](double error) {
                return std::isinf(error) ? nlohmann::ordered_json("inf")
                                         : nlohmann::ordered_json(error);
            };
            json["exactVolume"] = step.reference.volume;
            json["error"] = errorJson(step.error);
            // The library would write NaN as null, so the key is left out instead.
            if (!std::isnan(step.roundingError)) json["roundingError"] = step.roundingError;
            json["computedError"] = errorJson(step.computedError);
            json["exactTriangles"] = step.reference.triangles;
            json["exactManifold"] = step.reference.manifold;
            json["exactFlat"] = step.reference.flat;
        } else {
            json["reason"] = step.reference.reason;
        }
        json["wrong"] = step.wrong;
        json["explainedByRounding"] = step.explainedByRounding();
        json["timeMs"] = step.milliseconds;
        json["referenceCpuMs"] = step.reference.milliseconds;
        out << json.dump() << "\n";
    }
}

// Called by add with the same chain for the total and for the group, so a new counter belongs here
// to stay consistent in both.
void ComparisonReport::count(Tally& tally, const ChainComparison& chain) {
    ++tally.chains;
    if (chain.refusal) ++tally.refusedChains;
    if (chain.firstWrong) ++tally.wrongChains;
    const bool beyond =
        std::any_of(chain.steps.begin(), chain.steps.end(), [](const StepComparison& s) {
            // Written as a negation so that a NaN error, for which every ordered comparison is
            // false, counts as beyond the bound.
            return s.reference.computed && !(s.error <= kRightVolumeError);
        });
    if (beyond) ++tally.chainsBeyond1e6;
    for (const StepComparison& step : chain.steps) {
        ++tally.steps;
        tally.ourMilliseconds += step.milliseconds;
        tally.referenceMilliseconds += step.reference.milliseconds;
        if (!step.failure.empty()) ++tally.unfinished;
        // A step that failed is counted as unfinished above and not as open too.
        if (step.failure.empty() && !step.ours.closed) ++tally.notClosed;
        if (step.wrong) ++tally.wrongSteps;
        // The counts above cover all steps; those below cover the steps with a reference, which
        // makes withReference the whole for the percentages.
        if (!step.reference.computed) continue;
        ++tally.withReference;
        if (step.error <= kRightVolumeError) ++tally.within1e6;
        if (step.error <= kNearVolumeError) ++tally.within1e4;
        // A NaN error passes the first test, but a NaN rounding error fails the second and leaves
        // the step out of this count.
        if (!(step.error <= kRightVolumeError) && step.roundingError > kRightVolumeError) {
            ++tally.roundingBound;
        }
        if (step.explainedByRounding()) ++tally.explainedByRounding;
        if (!(step.error <= kRightVolumeError) && !step.explainedByRounding()) ++tally.unexplained;
    }
}

void ComparisonReport::keepWorst(const ChainComparison& chain) {
    for (const StepComparison& step : chain.steps) {
        // Placed before the branches that leave the loop body, so steps that failed or have no
        // reference compete too. On a tie the earlier step stays.
        if (step.reference.milliseconds > slowestReference_.step.reference.milliseconds) {
            slowestReference_ = {chain.name, step};
        }
        if (!step.failure.empty()) {
            // The list keeps the first worstCount_ failures in order of arrival, while the tally
            // counts them all.
            if (unfinished_.size() < worstCount_) unfinished_.push_back({chain.name, step});
            continue;
        }
        if (!step.reference.computed) {
            const std::string& reason = step.reference.reason;
            // After a step that could not be computed, runReferenceChain gives later steps a
            // reason with this prefix, so the cause is counted once. A reason without it is
            // counted at each step that bears it: if steps[3] has no 2-manifold result in a chain
            // of six, steps 4 and 5 both add to the same entry.
            if (reason.rfind("no reference since", 0) != 0) {
                ++noReferenceReasons_[withoutStepNumbers(reason)];
            }
            continue;
        }
        // Unlike in count, a NaN error is skipped here; in the sort below it would break the
        // strict ordering that std::stable_sort requires.
        if (!(step.error > kRightVolumeError)) continue;
        worst_.push_back({chain.name, step});
    }
    // Largest error first; the list never holds more than it shows.
    std::stable_sort(worst_.begin(), worst_.end(), [](const WorstStep& a, const WorstStep& b) {
        return a.step.error > b.step.error;
    });
    // Cutting after each chain loses nothing: a step with worstCount_ others ahead of it cannot
    // move up when more are added.
    if (worst_.size() > worstCount_) worst_.resize(worstCount_);
}

void ComparisonReport::add(const ChainComparison& chain, const std::string& group) {
    count(total_, chain);
    // This must come before groups_[group], which creates the entry; afterwards the group would
    // look known and its name would be missing from the order.
    if (groups_.find(group) == groups_.end()) groupOrder_.push_back(group);
    count(groups_[group], chain);
    keepWorst(chain);
}

void ComparisonReport::printSummary(std::ostream& out) const {
    const Tally& t = total_;
    out << "== summary\n";
    out << "chains " << t.chains << ", steps " << t.steps << " (" << t.withReference
        << " with an exact reference)\n";
    out << "steps within 1e-6: " << t.within1e6 << " of " << t.withReference << " ("
        << percent(t.within1e6, t.withReference) << ")\n";
    out << "steps within 1e-4: " << t.within1e4 << " of " << t.withReference << " ("
        << percent(t.within1e4, t.withReference) << ")\n";
    out << "results not closed: " << t.notClosed << " of " << t.steps << " steps\n";
    out << "wrong steps: " << t.wrongSteps << "; wrong chains: " << t.wrongChains << " of "
        << t.chains << " (" << t.chainsBeyond1e6 << " with a step beyond 1e-6)\n";
    out << "steps beyond 1e-6 where rounding the exact result to float goes beyond 1e-6 too: "
        << t.roundingBound << "\n";
    out << "steps beyond 1e-6 that are within 1e-6 before our result is rounded to float: "
        << t.explainedByRounding << "\n";
    out << "steps beyond 1e-6 that are beyond it before rounding too: " << t.unexplained << "\n";
    if (t.refusedChains > 0) out << "chains refused by solimbra-cli: " << t.refusedChains << "\n";
    if (t.unfinished > 0) out << "steps whose computation did not finish: " << t.unfinished << "\n";
    // This list may be shorter than the count printed above it, as keepWorst limits its length.
    for (const WorstStep& w : unfinished_) {
        out << "  " << w.scene << ", step " << w.step.step << " ("
            << cli::operationName(w.step.operation) << (w.step.optimize ? ", optimized" : "")
            << "): " << w.step.failure << "\n";
    }
    for (const auto& [reason, steps] : noReferenceReasons_) {
        out << "no reference (" << steps << "x): " << reason << "\n";
    }

    // The widths must match those of the rows below; the last column is not padded.
    out << "\n"
        << padded("group", 22) << padded("chains", 8) << padded("steps", 8) << padded("exact", 8)
        << padded("<=1e-6", 8) << padded("<=1e-4", 8) << padded("open", 8) << "wrong chains\n";
    // Groups appear in the order they were first added, not in the map's alphabetical order.
    for (const std::string& name : groupOrder_) {
        // at is used because operator[] may insert and so is not available in a const method; add
        // puts each name into both containers.
        const Tally& g = groups_.at(name);
        out << padded(name, 22) << padded(std::to_string(g.chains), 8)
            << padded(std::to_string(g.steps), 8) << padded(std::to_string(g.withReference), 8)
            << padded(std::to_string(g.within1e6), 8) << padded(std::to_string(g.within1e4), 8)
            << padded(std::to_string(g.notClosed), 8) << g.wrongChains << "\n";
    }

    if (!worst_.empty()) {
        out << "\nworst steps (relative volume error; 'floor': the error of the exact result "
               "rounded to float; 'computed': of our result before it is rounded to float)\n";
        // These widths, too, are repeated in the rows below.
        out << padded("error", 10) << padded("floor", 10) << padded("computed", 10)
            << padded("volume", 16) << padded("exact", 16) << padded("closed", 8)
            << "scene, step\n";
        for (const WorstStep& w : worst_) {
            const StepComparison& s = w.step;
            out << padded(errorText(s.error), 10) << padded(errorText(s.roundingError), 10)
                << padded(errorText(s.computedError), 10)
                << padded(formatted("%.6f", s.ours.volume), 16)
                << padded(formatted("%.6f", s.reference.volume), 16)
                << padded(s.ours.closed ? "yes" : "no", 8) << w.scene << ", step " << s.step << " ("
                << cli::operationName(s.operation) << (s.optimize ? ", optimized" : "") << ")\n";
        }
    }

    // Both averages divide by all steps, with or without a reference: 1500 ms over 4 steps reads
    // "375.00 ms".
    const auto perStep = [&](double milliseconds) {
        return t.steps == 0 ? std::string("-")
                            : formatted("%.2f ms", milliseconds / static_cast<double>(t.steps));
    };
    out << "\ntime: ours (wall clock, as --stats) "
        << formatted("%.1f s", t.ourMilliseconds / 1000.0) << " (" << perStep(t.ourMilliseconds)
        << " a step), exact reference (processor time) "
        << formatted("%.1f s", t.referenceMilliseconds / 1000.0) << " ("
        << perStep(t.referenceMilliseconds) << " a step";
    // The scene name stays empty until keepWorst has recorded a step, so an empty one means there
    // is no slowest step to name.
    if (!slowestReference_.scene.empty()) {
        out << "; slowest " << formatted("%.0f ms", slowestReference_.step.reference.milliseconds)
            << " at " << slowestReference_.scene << ", step " << slowestReference_.step.step;
    }
    out << ")\n";
}

}  // namespace solimbra::reference
