#pragma once
// Scenes the benchmarks compute: the program's default scene and chained results grown step by step.

#include <optional>

#include "compute/computation.h"
#include "render/placement.h"

namespace solimbra::bench {

struct Operand {
    RenderMesh mesh;
    Placement placement;
};

// The default scene: object A a box (100, 10, 100), object B a box (20, 100, 20) at (20, 20, 20).
Operand defaultObjectA();
Operand defaultObjectB();

// One computation on two operands, with no scene rotation.
std::optional<RenderMesh> computeOnce(CsgWorkspace& workspace, const Operand& a, const Operand& b,
                                      Operation operation, bool optimize);

// Slab (box 200, 10, 200) drilled by `holes` cylinders (5, 50, 5) on a grid, each result made
// object A for the next step: the renderable result after the last hole.
Operand drilledSlab(int holes, bool optimize);

}  // namespace solimbra::bench
