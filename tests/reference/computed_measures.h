#pragma once
// A result measured where it was computed: in double, on the world positions the core computed,
// before export rounds them to float. The tool's statistics measure the float mesh that export
// writes; on a thin or small solid that rounding alone can move the volume by more than 1e-6,
// above all where a T-junction's corner, rounded, no longer lies on the edge it meets and the
// surface leaks by a sliver. Measured here, the same result shows what the computation itself
// made of it.

#include <cstddef>

#include "cli/scene_run.h"

namespace solimbra::reference {

struct ComputedMeasures {
    std::size_t step = 0;
    double volume = 0.0;
    double surfaceArea = 0.0;
};

// The volume and area of the step's exported triangles at the positions they were computed at,
// as the statistics measure them (tetrahedra on the first corner of the first triangle; a
// mirroring object A's reversed corners undone). An empty result measures 0 and 0.
ComputedMeasures computedMeasures(const cli::StepOutcome& outcome);

}  // namespace solimbra::reference
