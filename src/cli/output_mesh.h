#pragma once
// A step's result as the mesh files hold it: positions, texture coordinates and triangles, with
// vertices in the order that export numbers them and triangles in polygon order.

#include <array>
#include <cstdint>
#include <vector>

#include "cli/scene_run.h"
#include "math/matrix4.h"

namespace solimbra::cli {

// Where the written positions lie.
enum class Frame {
    World,  // where the result was computed: the scene's world space
    Model,  // object A's model space, as export writes the renderable mesh
};

struct OutputMesh {
    std::vector<Vec3f> positions;
    std::vector<std::array<float, 2>> texCoords;  // one (u, v) per position
    std::vector<std::array<uint32_t, 3>> triangles;
};

// The outcome's mesh in the given frame; empty for an empty result. Triangles face outward in
// both frames: in world space they keep the result's polygon order, so the corner reversal that
// export applies for a mirroring object A is undone there.
OutputMesh framedMesh(const StepOutcome& outcome, Frame frame);

}  // namespace solimbra::cli
