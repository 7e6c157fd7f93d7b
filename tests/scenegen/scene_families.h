#pragma once
// One function per family of scene_generator.h, each drawing a whole scene from `rng`.

#include "cli/scene.h"
#include "splitmix64.h"

namespace solimbra::scenegen {

cli::Scene randomChain(SplitMix64& rng);
cli::Scene rowsAndGrids(SplitMix64& rng);
cli::Scene drilledSlab(SplitMix64& rng);
cli::Scene flushPockets(SplitMix64& rng);
cli::Scene stackedParts(SplitMix64& rng);
cli::Scene handBuiltModel(SplitMix64& rng);

}  // namespace solimbra::scenegen
