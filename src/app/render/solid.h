#pragma once
// A solid the scene shows: its D3DX mesh in the renderable format, the chain of steps that made
// it, and for a computed solid what its files and the next computation need (the result as export
// made it, where its vertices were computed, in double).
//
// Solids are shared: object A, object B, the result and the states Undo can return to hold them by
// shared pointer, and a solid's mesh is released when the last of them lets go of it. The shared
// primitives are never released.

#include <d3dx9.h>

#include <cstddef>
#include <memory>
#include <optional>

#include "cli/scene_run.h"
#include "work_chain.h"

namespace solimbra {

struct Solid {
    Solid() = default;
    ~Solid();
    Solid(const Solid&) = delete;
    Solid& operator=(const Solid&) = delete;

    ID3DXMesh* mesh = nullptr;     // null for an empty result, which draws nothing
    bool sharedPrimitive = false;  // one of the shared primitives: never released
    Chain chain;                   // a primitive's: its kind and no step
    // A computed solid: the computation's outcome (the exported mesh, the positions its vertices
    // were computed at, whether object A mirrored), which files are made from and which the next
    // computation imports when the solid is object A; nothing for a primitive.
    std::optional<cli::StepOutcome> outcome;
    std::size_t bytes = 0;  // the memory it keeps alive, roughly, for the undo history
};

using SolidPtr = std::shared_ptr<const Solid>;

// A primitive (a box or a cylinder) on `mesh`; `shared` for the panel's shared primitives.
SolidPtr primitiveSolid(ID3DXMesh* mesh, PrimitiveKind kind, bool shared);

// Where a computed solid's vertices were computed, kept with its mesh (see
// mesh/computed_positions.h); null for no solid, a primitive or an empty result.
const ComputedPositions* computedPositions(const SolidPtr& solid);

// The solid of a computation whose outcome is `outcome`, made by `chain`: its mesh is created on
// `device`. Null when the result has triangles but Direct3D cannot make its mesh.
SolidPtr computedSolid(IDirect3DDevice9* device, cli::StepOutcome outcome, Chain chain);

}  // namespace solimbra
