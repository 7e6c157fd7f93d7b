#pragma once
// Helpers shared by the command-line tool's tests.

#include <filesystem>
#include <string>

#include "cli/output_mesh.h"
#include "mesh/render_buffers.h"

namespace solimbra::cli::test {

// The renderable mesh as the files would hold it, positions unchanged.
OutputMesh outputOf(const RenderMesh& mesh);

// A fresh, empty folder under the system's temporary folder, removed when the object goes.
class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }
    // Names of the entries in the folder, sorted.
    std::string listing() const;

private:
    std::filesystem::path path_;
};

}  // namespace solimbra::cli::test
