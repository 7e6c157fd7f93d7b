/*
 * Turns a renderable mesh into the form the mesh tests measure, and gives a test its own folder
 * that lasts as long as the object that made it.
 */
#include "cli_test_support.h"

#include <algorithm>
#include <random>
#include <vector>

namespace solimbra::cli::test {

OutputMesh outputOf(const RenderMesh& mesh) {
    OutputMesh out;
    for (const RenderVertex& v : mesh.vertices) {
        out.positions.push_back(Vec3f{v.position[0], v.position[1], v.position[2]});
        out.texCoords.push_back({v.u, v.v});
    }
    // Testing i + 2 keeps one or two left-over indices at the end from being read as a triangle.
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        out.triangles.push_back({mesh.indices[i], mesh.indices[i + 1], mesh.indices[i + 2]});
    }
    return out;
}

ScratchFolder::ScratchFolder() {
    std::random_device random;
    path_ = std::filesystem::temp_directory_path() /
            ("solimbra-cli-test-" + std::to_string(random()) + std::to_string(random()));
    std::filesystem::create_directories(path_);
}

ScratchFolder::~ScratchFolder() {
    // With an error_code a failed removal is not thrown, which a destructor must not do.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::string ScratchFolder::listing() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(path_)) {
        names.push_back(entry.path().filename().string());
    }
    // Directory iteration has no fixed order, so the names are sorted to make the text comparable.
    std::sort(names.begin(), names.end());
    std::string text;
    for (const std::string& name : names) text += (text.empty() ? "" : " ") + name;
    return text;
}

}  // namespace solimbra::cli::test
