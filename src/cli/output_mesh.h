#pragma once
// A step's result as the mesh files hold it: positions, texture coordinates and triangles.
//
// As computed, vertices keep the order in which export numbers them, triangles the polygon order,
// and every vertex has its own texture coordinates. The conforming mesh (see
// mesh/conforming_mesh.h) has one vertex per distinct position, T-junctions split, and texture
// coordinates per triangle corner.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "cli/scene_run.h"
#include "math/matrix4.h"

namespace solimbra::cli {

// Where the written positions lie.
enum class Frame {
    World,  // where the result was computed: the scene's world space
    Model,  // object A's model space, as export writes the renderable mesh
};

// Which triangles are written.
enum class MeshShape {
    Conforming,  // T-junctions split: a closed result is a closed 2-manifold
    AsComputed,  // the program's own triangles, exactly as the computation left them
};

struct OutputMesh {
    std::vector<Vec3f> positions;
    std::vector<std::array<float, 2>> texCoords;
    std::vector<std::array<uint32_t, 3>> triangles;  // corners, as indices into positions
    // The corners' texture coordinates as indices into texCoords; empty when each position has its
    // own pair (texCoords[i] belongs to positions[i]).
    std::vector<std::array<uint32_t, 3>> triangleTexCoords;
    // The checksum of the computed mesh the file is made from (see mesh_checksum.h), which the
    // files name in their headers; empty for none.
    std::string source;
};

// The outcome's mesh in the given frame, as computed; empty for an empty result. Triangles face
// outward in both frames: in world space they keep the result's polygon order, so the corner
// reversal that export applies for a mirroring object A is undone there.
OutputMesh framedMesh(const StepOutcome& outcome, Frame frame);

// The conforming mesh of `mesh`: its distinct positions (none moved, none added), its triangles
// with every T-junction split and re-triangulated, and each new corner's texture coordinates
// interpolated along the edge it lies on. The source stays.
OutputMesh conformingMesh(const OutputMesh& mesh);

}  // namespace solimbra::cli
