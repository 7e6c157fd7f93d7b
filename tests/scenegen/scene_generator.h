#pragma once
// Seeded scenes for the command-line tool, for measuring the Boolean operations against an exact
// reference and for tests that need many realistic scenes.
//
// A scene is a pure function of its family and its 64-bit seed: the generator draws every number
// from its own SplitMix64 sequence (splitmix64.h) and only on decimal grids (scene_draws.h), so the
// same seed gives the same scene file with every compiler and on every machine.
//
// Families:
//   random    chains of 1 to 6 steps: boxes and cylinders in any rotation, with the scene turned,
//             mirrored (negative), tiny and flat scales, every operation and mode, optimize on
//             and off;
//   rows      rows and grids of boxes and cylinders that overlap or touch and share planes;
//   drilled   slabs drilled through, flush with both faces, blind, from the side and at a tilt;
//   pockets   slabs with pockets and slots flush with their faces, bosses set on them;
//   stacked   parts stacked and set side by side, touching face to face;
//   models    parts a user builds by hand: brackets, flanges, pipe tees, frames.
// The long chains of the measurements (measured_chains.h) are fixed scenes, not a family.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cli/scene.h"

namespace solimbra::scenegen {

enum class Family { Random, Rows, Drilled, Pockets, Stacked, Models };

// Every family, in the order above.
std::span<const Family> allFamilies();
std::string_view familyName(Family family);
std::optional<Family> familyNamed(std::string_view name);

struct GeneratedScene {
    // The family's name and the seed in 16 hex digits, e.g. "random-00ab...": sceneNamed() gives
    // the scene back from it.
    std::string name;
    cli::Scene scene;
};

GeneratedScene generateScene(Family family, uint64_t seed);

// `count` scenes: the families in turn, each scene with its own seed drawn from `seed`.
std::vector<GeneratedScene> generateScenes(uint64_t seed, std::size_t count,
                                           std::span<const Family> families);

// A scene by name: a generated one ("rows-0123456789abcdef") or a measured chain
// ("union-100", "drill-50", "pipe-tee"; measured_chains.h). Nothing for any other name.
std::optional<GeneratedScene> sceneNamed(std::string_view name);

}  // namespace solimbra::scenegen
