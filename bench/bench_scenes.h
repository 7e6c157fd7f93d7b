#pragma once
// Scenes the benchmarks compute: the program's default scene and chained results grown step by
// step, as bench/make_scaling_scenes.py writes them for solimbra-cli.

#include <optional>

#include "compute/computation.h"
#include "render/placement.h"

namespace solimbra::bench {

struct Operand {
    RenderMesh mesh;
    Placement placement;
    std::optional<ComputedPositions> computed;  // an earlier result's, as the program keeps them
};

// The default scene: object A a box (100, 10, 100), object B a box (20, 100, 20) at (20, 20, 20).
Operand defaultObjectA();
Operand defaultObjectB();

// One computation on two operands, with no scene rotation, on the given paths.
std::optional<RenderMesh> computeOnce(CsgWorkspace& workspace, const Operand& a, const Operand& b,
                                      Operation operation, bool optimize,
                                      AlgorithmPaths paths = builtInAlgorithmPaths());

// The drill chain: a slab (box 200, 10, 200) and `holes` cylinders (5, 50, 5) on a square grid
// within 85 of the centre; drill(i, holes) is the i-th. drilledSlab is the renderable result after
// the first `drilled` holes of the chain (each result made object A for the next step).
Operand slab();
Operand drill(int index, int holes);
Operand drilledSlab(int drilled, int holes, bool optimize);
// The whole drill chain of `holes` holes.
Operand drilledSlab(int holes, bool optimize);

// The tilted drill chain: the slab drilled by `holes` cylinders (5, 50, 5) on the drill chain's
// grid, each turned differently (tilted 10 to 50 degrees from upright, towards a heading that goes
// round by the golden angle), so that every hole adds the directions of its own ten face planes:
// a solid whose faces point in about ten times `holes` directions. tiltedDrill(i, holes) is the
// i-th, tiltedDrilledSlab the result after the first `drilled` of them.
Operand tiltedDrill(int index, int holes);
Operand tiltedDrilledSlab(int drilled, int holes);

// The union chain: `count` boxes (10, 10, 10) on a square grid 8 apart, so that neighbours
// overlap; unionBox(i, count) is the i-th, and unitedBoxes the result of the first `united` boxes
// unioned one by one into the first.
Operand unionBox(int index, int count);
Operand unitedBoxes(int united, int count, bool optimize);

}  // namespace solimbra::bench
