#pragma once
// The tool's command line.
//
//   solimbra-cli SCENE.json [-o FILE] [--each DIR] [--format obj|stl|ply] [--frame world|model]
//                           [--as-computed] [--stats] [--paths accelerated|reference]
//   solimbra-cli --check CORPUS | --update CORPUS | --help | --version

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "cli/mesh_writers.h"
#include "cli/output_mesh.h"
#include "mesh/algorithm_paths.h"

namespace solimbra::cli {

enum class Mode { Run, Check, Update, Help, Version };

struct Options {
    Mode mode = Mode::Run;
    std::filesystem::path scene;                  // Run: the scene file
    std::optional<std::filesystem::path> output;  // -o: the final result
    std::optional<MeshFormat> outputFormat;       // from the extension of -o
    std::optional<std::filesystem::path> each;    // --each: a file per step in this folder
    MeshFormat eachFormat = MeshFormat::Obj;      // --format, else that of -o, else OBJ
    Frame frame = Frame::World;
    MeshShape shape = MeshShape::Conforming;  // --as-computed: the triangles as computed
    bool stats = false;
    AlgorithmPaths paths = builtInAlgorithmPaths();  // --paths, else the build's
    std::filesystem::path corpus;                    // Check, Update
};

// Parses the arguments after the program name. Options take their value as the next argument or
// after '=' ("--frame=model"); "--" ends the options. Throws CliError (kExitBadInput) for anything
// it cannot use, with a message saying what and where.
Options parseCommandLine(const std::vector<std::string>& arguments);

// The text of --help.
std::string helpText();
// The text of --version.
std::string versionText();

}  // namespace solimbra::cli
