#pragma once
// Which implementation the accelerated routines of the computation run.
//
// Every accelerated routine of the Boolean operations (the splitter choice of the tree build, the
// crossing-vertex search of the cuts, the weld of the union) and of the clean-up passes
// (discontinuity removal, polygon merging) keeps its straightforward implementation beside it: the
// reference that it matches bit for bit, with the same tree, the same polygons, the same corners in
// the same order, the same vertices chosen and the same list orders. Normally the accelerated paths
// run; selecting the reference paths makes the whole computation work as the plain algorithms do,
// for measuring the two side by side (solimbra-cli --paths) and for tracking a difference down.
//
// One setting for the whole process: the core runs one computation at a time on one thread. The
// build option SOLIMBRA_REFERENCE_PATHS makes the reference paths the initial selection.

namespace solimbra {

enum class AlgorithmPaths { Accelerated, Reference };

void selectAlgorithmPaths(AlgorithmPaths paths);
AlgorithmPaths selectedAlgorithmPaths();

// Selects paths for as long as it lives, then restores the selection it found.
class ScopedAlgorithmPaths {
public:
    explicit ScopedAlgorithmPaths(AlgorithmPaths paths) : previous_(selectedAlgorithmPaths()) {
        selectAlgorithmPaths(paths);
    }
    ~ScopedAlgorithmPaths() { selectAlgorithmPaths(previous_); }
    ScopedAlgorithmPaths(const ScopedAlgorithmPaths&) = delete;
    ScopedAlgorithmPaths& operator=(const ScopedAlgorithmPaths&) = delete;

private:
    AlgorithmPaths previous_;
};

}  // namespace solimbra
