// The clean-up modes and the piece clean-up sequences.
#include "cleanup/cleanup_sequences.h"

#include <cstddef>
#include <vector>

#include "cleanup/discontinuity_removal.h"
#include "cleanup/mesh_state.h"
#include "cleanup/polygon_merging.h"
#include "cleanup/triangulation.h"
#include "cleanup/vertex_cleanup.h"
#include "mesh/algorithm_paths.h"
#include "mesh/flat_solid.h"

namespace solimbra {
namespace {

// Each pass as the sequences run it, counted.
void discontinuityFixedPoint(PolygonMesh& mesh, AlgorithmPaths paths, CleanupPassCounts& counts) {
    // Always one pass; more while the last one inserted anything (this ends: see
    // removeDiscontinuities).
    counts.discontinuityPasses += removeDiscontinuitiesToFixedPoint(mesh, paths);
}

void triangulate(PolygonMesh& mesh, CleanupPassCounts& counts) {
    ++counts.triangulations;
    triangulatePolygons(mesh);
}

void merge(PolygonMesh& mesh, AlgorithmPaths paths, CleanupPassCounts& counts) {
    ++counts.merges;
    mergePolygons(mesh, paths);
}

void compact(PolygonMesh& mesh, CleanupPassCounts& counts) {
    ++counts.compactions;
    compactVertices(mesh);
}

void removeCollinear(PolygonMesh& mesh, AlgorithmPaths paths, CleanupPassCounts& counts) {
    ++counts.collinearRemovals;
    removeCollinearVertices(mesh, paths);
}

// An object A flattened to no volume is shown as it is: its faces lie pairwise on each other, and
// the passes would only insert each one's corners into the other's edges (mesh/flat_solid.h).
bool leftAsItIs(PolygonMesh& mesh, CleanupPassCounts& counts) {
    if (!enclosesNoVolume(mesh)) return false;
    compact(mesh, counts);
    return true;
}

void add(CleanupPassCounts& total, const CleanupPassCounts& round) {
    total.discontinuityPasses += round.discontinuityPasses;
    total.merges += round.merges;
    total.collinearRemovals += round.collinearRemovals;
    total.compactions += round.compactions;
    total.triangulations += round.triangulations;
}

CleanupPassCounts times(const CleanupPassCounts& c, int n) {
    return {c.discontinuityPasses * n, c.merges * n, c.collinearRemovals * n, c.compactions * n,
            c.triangulations * n};
}

// Runs `rounds` rounds of `round` on the mesh. The rounds are a deterministic function of the
// mesh's state (mesh_state.h): once a round leaves the mesh as some earlier round found it, the
// rounds from that one on repeat as a cycle. On the accelerated paths the whole cycles left are
// then not run, only counted (each as the rounds it repeats); the rounds after them are run. The
// merging mode's rounds fall into a cycle of a few rounds after a few rounds. The reference paths
// run every round.
template <class Round>
void runRounds(PolygonMesh& mesh, int rounds, AlgorithmPaths paths, CleanupPassCounts& counts,
               const Round& round) {
    const bool skipCycles = paths == AlgorithmPaths::Accelerated;
    std::vector<MeshState> starts;            // the state at the start of each round run
    std::vector<CleanupPassCounts> perRound;  // the passes of each round run
    for (int done = 0; done < rounds; ++done) {
        CleanupPassCounts roundCounts;
        if (!skipCycles) {
            round(mesh, roundCounts);
            add(counts, roundCounts);
            continue;
        }
        starts.emplace_back(mesh);
        round(mesh, roundCounts);
        add(counts, roundCounts);
        perRound.push_back(roundCounts);
        const MeshState now(mesh);
        for (std::size_t j = 0; j < starts.size(); ++j) {
            if (!(starts[j] == now)) continue;
            // Rounds j ... done repeat from here on.
            const int period = done + 1 - static_cast<int>(j);
            const int left = rounds - (done + 1);
            CleanupPassCounts cycle;
            for (std::size_t k = j; k < perRound.size(); ++k) add(cycle, perRound[k]);
            add(counts, times(cycle, left / period));
            for (int k = 0; k < left % period; ++k) round(mesh, counts);
            return;
        }
    }
}

}  // namespace

void runDiscontinuityMode(CsgWorkspace& workspace, AlgorithmPaths paths,
                          CleanupPassCounts& counts) {
    if (!workspace.meshA) return;
    PolygonMesh& mesh = *workspace.meshA;
    if (!leftAsItIs(mesh, counts)) {
        discontinuityFixedPoint(mesh, paths, counts);
        triangulate(mesh, counts);
        compact(mesh, counts);
    }
    workspace.result = workspace.meshA;
}

void runMergingMode(CsgWorkspace& workspace, AlgorithmPaths paths, CleanupPassCounts& counts) {
    if (!workspace.meshA) return;
    PolygonMesh& mesh = *workspace.meshA;
    runRounds(mesh, leftAsItIs(mesh, counts) ? 0 : mergingRounds, paths, counts,
              [paths](PolygonMesh& m, CleanupPassCounts& c) {
                  discontinuityFixedPoint(m, paths, c);
                  triangulate(m, c);
                  merge(m, paths, c);
                  compact(m, c);
                  removeCollinear(m, paths, c);
                  compact(m, c);
                  triangulate(m, c);
              });
    workspace.result = workspace.meshA;
}

void simplifyPieces(PolygonMesh& mesh, AlgorithmPaths paths, CleanupPassCounts& counts) {
    discontinuityFixedPoint(mesh, paths, counts);
    // Five rounds are too few for a cycle to pay off: each would need a snapshot of the mesh.
    for (int round = 0; round < simplifyRounds; ++round) {
        merge(mesh, paths, counts);
        compact(mesh, counts);
        removeCollinear(mesh, paths, counts);
        triangulate(mesh, counts);
    }
}

void cleanUpPieces(PolygonMesh& mesh, AlgorithmPaths paths, CleanupPassCounts& counts) {
    compact(mesh, counts);
    triangulate(mesh, counts);
    simplifyPieces(mesh, paths, counts);
}

void runDiscontinuityMode(CsgWorkspace& workspace, AlgorithmPaths paths) {
    CleanupPassCounts ignored;
    runDiscontinuityMode(workspace, paths, ignored);
}

void runMergingMode(CsgWorkspace& workspace, AlgorithmPaths paths) {
    CleanupPassCounts ignored;
    runMergingMode(workspace, paths, ignored);
}

void simplifyPieces(PolygonMesh& mesh, AlgorithmPaths paths) {
    CleanupPassCounts ignored;
    simplifyPieces(mesh, paths, ignored);
}

void cleanUpPieces(PolygonMesh& mesh, AlgorithmPaths paths) {
    CleanupPassCounts ignored;
    cleanUpPieces(mesh, paths, ignored);
}

}  // namespace solimbra
