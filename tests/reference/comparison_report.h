#pragma once
// What the comparison tool prints: a line per chain as it finishes, optionally a JSON line per
// step, and a summary over all chains (steps within 1e-6 and 1e-4 of the exact volume, results not
// closed, wrong chains, the worst steps, the times), with a line per group of scenes (a generated
// family, a measured chain, the scene files).

#include <cstddef>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "chain_comparison.h"

namespace solimbra::reference {

// The chain in one line: right, or its first wrong step, or why it has no reference or was refused.
std::string chainLine(const ChainComparison& chain);

// Every step of the chain, one JSON object a line.
void printStepLines(const ChainComparison& chain, std::ostream& out);

class ComparisonReport {
public:
    explicit ComparisonReport(std::size_t worstCount) : worstCount_(worstCount) {}

    void add(const ChainComparison& chain, const std::string& group);
    void printSummary(std::ostream& out) const;
    // Some step of some chain is wrong.
    bool anyWrong() const { return total_.wrongChains > 0; }

private:
    struct Tally {
        std::size_t chains = 0;
        std::size_t steps = 0;
        std::size_t withReference = 0;
        std::size_t within1e6 = 0;
        std::size_t within1e4 = 0;
        std::size_t notClosed = 0;
        std::size_t wrongSteps = 0;
        std::size_t wrongChains = 0;
        std::size_t chainsBeyond1e6 = 0;  // wrong by volume, whether closed or not
        std::size_t refusedChains = 0;
        // Steps whose computation did not finish (ran beyond its time or ended its process).
        std::size_t unfinished = 0;
        // Steps beyond 1e-6 where rounding the exact result to float alone goes beyond it too.
        std::size_t roundingBound = 0;
        // Steps beyond 1e-6 that are within it before our result is rounded to float, and those
        // that are not.
        std::size_t explainedByRounding = 0;
        std::size_t unexplained = 0;
        double ourMilliseconds = 0.0;
        double referenceMilliseconds = 0.0;
    };
    struct WorstStep {
        std::string scene;
        StepComparison step;
    };

    static void count(Tally& tally, const ChainComparison& chain);
    void keepWorst(const ChainComparison& chain);

    std::size_t worstCount_;
    Tally total_;
    std::map<std::string, Tally> groups_;
    std::vector<std::string> groupOrder_;
    std::vector<WorstStep> worst_;
    std::vector<WorstStep> unfinished_;
    std::map<std::string, std::size_t> noReferenceReasons_;
    WorstStep slowestReference_;
};

}  // namespace solimbra::reference
