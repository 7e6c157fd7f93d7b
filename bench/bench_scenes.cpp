#include "bench_scenes.h"

#include <cmath>

#include "render/primitive_tables.h"

namespace solimbra::bench {

Operand defaultObjectA() {
    Operand a{boxTables(100, 100, 100), {}};
    a.placement.scale = {100, 10, 100};
    return a;
}

Operand defaultObjectB() {
    Operand b{boxTables(100, 100, 100), {}};
    b.placement.position = {20, 20, 20};
    b.placement.scale = {20, 100, 20};
    return b;
}

std::optional<RenderMesh> computeOnce(CsgWorkspace& workspace, const Operand& a, const Operand& b,
                                      Operation operation, bool optimize) {
    const RenderMeshView viewA = a.mesh.view();
    const RenderMeshView viewB = b.mesh.view();
    return compute(workspace, {&viewA, operandWorldMatrix(a.placement, 0, 0, 0)},
                   {&viewB, operandWorldMatrix(b.placement, 0, 0, 0)}, operation, optimize);
}

Operand drilledSlab(int holes, bool optimize) {
    Operand slab{boxTables(100, 100, 100), {}};
    slab.placement.scale = {200, 10, 200};
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(holes))));
    const float spacing = side > 1 ? 170.0f / static_cast<float>(side - 1) : 0.0f;
    CsgWorkspace workspace;
    for (int i = 0; i < holes; ++i) {
        Operand drill{cylinderTables(100, 100), {}};
        drill.placement.scale = {5, 50, 5};
        drill.placement.position = {-85.0f + spacing * static_cast<float>(i % side), 0,
                                    -85.0f + spacing * static_cast<float>(i / side)};
        auto result = computeOnce(workspace, slab, drill, Operation::Difference, optimize);
        if (!result) break;
        slab.mesh = std::move(*result);
    }
    return slab;
}

}  // namespace solimbra::bench
