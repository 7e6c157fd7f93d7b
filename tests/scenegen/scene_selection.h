#pragma once
// Which scenes a command asks for, shared by the generator's command and the comparison tool:
//
//   --generate N        N generated scenes, the families in turn
//   --seed S            the seed they are drawn from (decimal or 0x hex; default 1)
//   --families A,B,...  only these families (default: every family)
//   --scene NAME        a scene by name: union-N, drill-N, pipe-tee, or FAMILY-SEED16 (repeatable)

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "scene_generator.h"

namespace solimbra::scenegen {

// A command line that asks for something the selection cannot give.
class SelectionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct SceneSelection {
    std::size_t generate = 0;
    uint64_t seed = 1;
    std::vector<Family> families;  // empty: every family
    std::vector<std::string> names;
};

// If arguments[i] is one of the selection's options, reads it (and its value, the next argument
// or after '='), advances i past it and returns true. Throws SelectionError for a bad value.
bool readSelectionOption(const std::vector<std::string>& arguments, std::size_t& i,
                         SceneSelection& selection);

// The named scenes in the order given, then the generated ones. Throws SelectionError for a name
// that is no scene.
std::vector<GeneratedScene> selectedScenes(const SceneSelection& selection);

// The options' lines for a command's --help.
extern const char* const kSelectionHelp;

}  // namespace solimbra::scenegen
