/*
 * Chains framing, checksum, optional reshaping and encoding to turn one step's outcome into file
 * bytes.
 */
#include "cli/mesh_file.h"

#include "cli/mesh_checksum.h"

namespace solimbra::cli {

std::string meshFileBytes(const StepOutcome& outcome, Frame frame, MeshShape shape,
                          MeshFormat format) {
    OutputMesh mesh = framedMesh(outcome, frame);
    // Must precede conformingMesh, which copies the source into its result. The hash covers the
    // exported mesh, so the frame does not affect it.
    mesh.source = meshChecksum(outcome.exported);
    return encodeMesh(shape == MeshShape::Conforming ? conformingMesh(mesh) : mesh, format);
}

}  // namespace solimbra::cli
