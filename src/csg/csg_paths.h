#pragma once
// Which implementation the Boolean operations run for their searches.
//
// Three searches of the operations have an accelerated implementation beside the straightforward one:
// the splitter choice of the tree build (splitter_choice.h), the search for an existing crossing
// vertex when a polygon is cut (crossing_vertex_search.h) and the weld of the union
// (weld_pieces.h). The straightforward ones are the references that the accelerated ones match bit
// for bit: the same tree, the same pieces, the same vertices chosen, the same list orders.
// Normally the accelerated paths run; selecting the reference paths makes the operations work as
// the plain algorithms do, for measuring the two side by side and for tracking a difference down.
//
// One setting for the whole process: the core runs one computation at a time on one thread. The
// build option SOLIMBRA_REFERENCE_PATHS makes the reference paths the initial selection.

namespace solimbra {

enum class CsgPaths { Accelerated, Reference };

void selectCsgPaths(CsgPaths paths);
CsgPaths selectedCsgPaths();

// Selects paths for as long as it lives, then restores the selection it found.
class ScopedCsgPaths {
public:
    explicit ScopedCsgPaths(CsgPaths paths) : previous_(selectedCsgPaths()) { selectCsgPaths(paths); }
    ~ScopedCsgPaths() { selectCsgPaths(previous_); }
    ScopedCsgPaths(const ScopedCsgPaths&) = delete;
    ScopedCsgPaths& operator=(const ScopedCsgPaths&) = delete;

private:
    CsgPaths previous_;
};

}  // namespace solimbra
