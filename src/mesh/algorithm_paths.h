#pragma once
// Which implementation the accelerated routines of a computation run.
//
// Every accelerated routine of the Boolean operations (the splitter choice of the tree build, the
// crossing-vertex search of the cuts, the weld of the union) and of the clean-up passes
// (discontinuity removal, polygon merging) keeps its straightforward implementation beside it: the
// reference that it matches bit for bit, with the same tree, the same polygons, the same corners in
// the same order, the same vertices chosen and the same list orders. Normally the accelerated paths
// run; the reference paths make the whole computation work as the plain algorithms do, for
// measuring the two side by side (solimbra-cli --paths) and for tracking a difference down.
//
// The paths are chosen once, where a computation starts (compute(), compute/computation.h), and
// handed down explicitly to every routine that has two implementations: a routine's parameters
// say whether it depends on the choice.

namespace solimbra {

enum class AlgorithmPaths { Accelerated, Reference };

// The paths this build runs unless a caller asks for others: the reference paths when it was
// configured with SOLIMBRA_REFERENCE_PATHS, the accelerated ones otherwise.
AlgorithmPaths builtInAlgorithmPaths();

}  // namespace solimbra
