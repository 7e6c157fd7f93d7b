/*
 * Builds the benchmarks' operands from primitive tables plus a placement, and grows chained
 * results from them. The chain functions pass a start operand and a function from step number to
 * next operand to one shared loop, which runs computeOnce and feeds each result back in as object
 * A. Grid positions depend on the full chain length, so the same total must be passed at every
 * stage of a chain.
 */
#include "bench_scenes.h"

#include <cmath>

#include "render/primitive_tables.h"

namespace solimbra::bench {
namespace {

// Smallest square grid with room for `count` items: 50 gives 8, leaving 14 of the 64 cells empty.
int gridSide(int count) {
    return static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count))));
}

// The result of computing `step` with each of `count` operands in turn, from `first`.
template <typename Next>
Operand chain(Operand first, int count, Operation operation, bool optimize, Next next) {
    CsgWorkspace workspace;
    for (int i = 0; i < count; ++i) {
        auto result = computeOnce(workspace, first, next(i), operation, optimize);
        // A step without a result ends the chain early, and the operand reached so far is
        // returned.
        if (!result) break;
        // The placement stays that of the start operand throughout, so these positions and the
        // next step use the same world matrix.
        first.computed =
            computedPositionsOf(*workspace.result, operandWorld(first.placement, 0, 0, 0));
        first.mesh = std::move(*result);
    }
    return first;
}

}  // namespace

Operand defaultObjectA() {
    Operand a{primitiveTables(PrimitiveKind::Box), {}, {}};
    a.placement.scale = {100, 10, 100};
    return a;
}

Operand defaultObjectB() {
    Operand b{primitiveTables(PrimitiveKind::Box), {}, {}};
    b.placement.position = {20, 20, 20};
    b.placement.scale = {20, 100, 20};
    return b;
}

std::optional<RenderMesh> computeOnce(CsgWorkspace& workspace, const Operand& a, const Operand& b,
                                      Operation operation, bool optimize, AlgorithmPaths paths) {
    const RenderMeshView viewA = a.mesh.view();
    const RenderMeshView viewB = b.mesh.view();
    // Only object A's earlier positions are handed on; b.computed is not read.
    return compute(
        workspace,
        {&viewA, operandWorld(a.placement, 0, 0, 0), a.computed ? &*a.computed : nullptr},
        {&viewB, operandWorld(b.placement, 0, 0, 0)}, operation, optimize, paths);
}

Operand slab() {
    Operand s{primitiveTables(PrimitiveKind::Box), {}, {}};
    s.placement.scale = {200, 10, 200};
    return s;
}

Operand drill(int index, int holes) {
    // With 100 holes the side is 10 and the spacing 170 / 9, about 18.9, so index 37 lands in
    // column 7, row 3. A single hole sits at the corner (-85, -85).
    const int side = gridSide(holes);
    const float spacing = side > 1 ? 170.0f / static_cast<float>(side - 1) : 0.0f;
    Operand d{primitiveTables(PrimitiveKind::Cylinder), {}, {}};
    d.placement.scale = {5, 50, 5};
    d.placement.position = {-85.0f + spacing * static_cast<float>(index % side), 0,
                            -85.0f + spacing * static_cast<float>(index / side)};
    return d;
}

Operand drilledSlab(int drilled, int holes, bool optimize) {
    return chain(slab(), drilled, Operation::Difference, optimize,
                 [&](int i) { return drill(i, holes); });
}

Operand drilledSlab(int holes, bool optimize) { return drilledSlab(holes, holes, optimize); }

Operand tiltedDrill(int index, int holes) {
    Operand d = drill(index, holes);
    // Runs from 0 at the first hole to 1 at the last; a single hole gets 0, which avoids dividing
    // by zero.
    const float share = holes > 1 ? static_cast<float>(index) / static_cast<float>(holes - 1) : 0;
    d.placement.rotation = {10.0f + 40.0f * share, 137.5f * static_cast<float>(index), 0};
    return d;
}

Operand tiltedDrilledSlab(int drilled, int holes) {
    return chain(slab(), drilled, Operation::Difference, false,
                 [&](int i) { return tiltedDrill(i, holes); });
}

Operand unionBox(int index, int count) {
    const int side = gridSide(count);
    // Half the grid's extent, which centres it: 100 boxes run from -36 to 36.
    const float start = -4.0f * static_cast<float>(side - 1);
    Operand box{primitiveTables(PrimitiveKind::Box), {}, {}};
    box.placement.scale = {10, 10, 10};
    box.placement.position = {start + 8.0f * static_cast<float>(index % side), 0,
                              start + 8.0f * static_cast<float>(index / side)};
    return box;
}

Operand unitedBoxes(int united, int count, bool optimize) {
    // Box 0 is the start operand, hence one step fewer and the index shifted by one.
    return chain(unionBox(0, count), united - 1, Operation::Union, optimize,
                 [&](int i) { return unionBox(i + 1, count); });
}

}  // namespace solimbra::bench
