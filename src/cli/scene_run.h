#pragma once
// Running a scene: each step is one computation of the program's compute command on object A and
// the step's object B, and its result then becomes object A, as "Postavi kao A" makes it. The new
// object A keeps A's placement, so its next import puts it back where it was computed; an empty
// result leaves object A without a mesh (it imports as an empty solid).

#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

#include "cli/scene.h"
#include "math/matrix4.h"
#include "mesh/algorithm_paths.h"
#include "mesh/render_buffers.h"

namespace solimbra::cli {

// What one step produced.
struct StepOutcome {
    std::size_t index = 0;
    // The exported result in object A's model space; nothing for an empty result.
    std::optional<RenderMesh> exported;
    // The world positions of the exported vertices, in export's numbering.
    std::vector<Vec3f> worldPositions;
    // Object A's world matrix mirrors: export reversed every triangle's corners so that the mesh
    // stays outward-facing in A's model space.
    bool mirrored = false;
    double milliseconds = 0.0;  // the computation: import, operation, export
};

// Runs every step of the scene in order and hands each outcome to `onStep` before the next step
// begins. Throws SceneError naming the place when a placement or a result leaves the
// range of single precision, which no computation can represent. Every step runs on `paths`.
void runScene(const Scene& scene, AlgorithmPaths paths,
              const std::function<void(const StepOutcome&)>& onStep);

}  // namespace solimbra::cli
