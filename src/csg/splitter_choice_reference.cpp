// The straightforward splitter choice: every candidate classified against every record. The
// accelerated choice (splitter_choice.cpp) must give exactly its scores and its choice.
#include <limits>

#include "csg/splitter_choice.h"

namespace solimbra {

SideTally tallyCandidateReference(const TriangleArray& records, uint32_t candidate, double t) {
    SideTally tally;
    for (const TreeTriangle& other : records) {
        switch (classifyTriangle(records[candidate], other, t)) {
            case BuildSide::Front: ++tally.front; break;
            case BuildSide::Back: ++tally.back; break;
            case BuildSide::Spanning: ++tally.spanning; break;
        }
    }
    return tally;
}

// A candidate replaces the best only with a strictly smaller score, so the earliest record wins a
// tie.
uint32_t chooseSplitterReference(const TriangleArray& records, int splitWeight, int balanceWeight,
                                 double t) {
    uint32_t chosen = 0;
    int64_t bestScore = std::numeric_limits<int32_t>::max();
    for (uint32_t candidate = 0; candidate < records.size(); ++candidate) {
        const int64_t score = splitterScore(tallyCandidateReference(records, candidate, t),
                                            splitWeight, balanceWeight);
        if (score < bestScore) {
            bestScore = score;
            chosen = candidate;
        }
    }
    return chosen;
}

}  // namespace solimbra
