#pragma once
// A step's result as one mesh file: the bytes that the tool's -o and --each and the program's
// "Export result ..." write.

#include <string>

#include "cli/mesh_writers.h"
#include "cli/output_mesh.h"
#include "cli/scene_run.h"

namespace solimbra::cli {

// The result in the frame, conforming or as computed, encoded in the format. The file's header
// names the checksum of the computed mesh (the one --stats prints), so that a file can be traced
// to the computation it came from.
std::string meshFileBytes(const StepOutcome& outcome, Frame frame, MeshShape shape,
                          MeshFormat format);

}  // namespace solimbra::cli
