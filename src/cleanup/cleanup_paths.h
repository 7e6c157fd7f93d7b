#pragma once
// Which implementation the clean-up passes run.
//
// Every accelerated pass (a spatial index instead of a scan of a whole list, work limited to what
// can still change) keeps its straightforward counterpart beside it: the reference that it must
// match bit for bit, with the same polygons, the same corners in the same order, the same vertex
// chosen and the same list orders. Normally the accelerated paths run. Selecting the reference
// paths makes every pass work as the plain algorithm does, for measuring the two side by side and
// for tracking a difference down.
//
// One setting for the whole process: the core runs one computation at a time on one thread. The
// build option SOLIMBRA_REFERENCE_PATHS makes the reference paths the initial selection, and
// compute/algorithm_paths.h selects these together with those of the Boolean operations.

namespace solimbra {

enum class CleanupPaths { Accelerated, Reference };

void selectCleanupPaths(CleanupPaths paths);
CleanupPaths selectedCleanupPaths();

// Selects paths for as long as it lives, then restores the selection it found.
class ScopedCleanupPaths {
public:
    explicit ScopedCleanupPaths(CleanupPaths paths) : previous_(selectedCleanupPaths()) {
        selectCleanupPaths(paths);
    }
    ~ScopedCleanupPaths() { selectCleanupPaths(previous_); }
    ScopedCleanupPaths(const ScopedCleanupPaths&) = delete;
    ScopedCleanupPaths& operator=(const ScopedCleanupPaths&) = delete;

private:
    CleanupPaths previous_;
};

}  // namespace solimbra
