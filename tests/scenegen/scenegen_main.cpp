// solimbra-scenegen: writes generated scenes as the command-line tool's scene files.
//
//   solimbra-scenegen [--generate N] [--seed S] [--families A,B] [--scene NAME]... [--out DIR]
//
// With --out each scene goes to DIR/NAME.json; without it the scenes are printed one after the
// other.
#include <exception>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "cli/cli_error.h"
#include "cli/file_io.h"
#include "scene_json.h"
#include "scene_selection.h"

namespace {

using namespace solimbra;
using cli::kExitBadInput;
using cli::kExitInternal;
using cli::kExitSuccess;

// Ends in a blank line because --help prints the shared selection options and then the --out line
// straight after it.
const char* const kUsage =
    "Usage: solimbra-scenegen [OPTIONS]\n"
    "Writes seeded scenes for solimbra-cli and solimbra-compare.\n"
    "\n";

int run(const std::vector<std::string>& arguments) {
    scenegen::SceneSelection selection;
    std::optional<std::filesystem::path> out;
    // No increment here: each branch that goes on advances i itself, by one or two arguments.
    // readSelectionOption leaves i alone when it returns false, so `argument` is still the one to
    // test below.
    for (std::size_t i = 0; i < arguments.size();) {
        const std::string& argument = arguments[i];
        if (scenegen::readSelectionOption(arguments, i, selection)) continue;
        if (argument == "--help") {
            // Help returns at once, before any scene is made or folder created, but a bad argument
            // standing before it is still reported first.
            std::cout << kUsage << scenegen::kSelectionHelp
                      << "  --out DIR           write each scene to DIR/NAME.json\n";
            return kExitSuccess;
        }
        if (argument == "--out") {
            // The folder is always the next argument; the '=' form is read for the selection
            // options only.
            if (i + 1 >= arguments.size()) throw scenegen::SelectionError("--out needs a value");
            out = arguments[i + 1];
            i += 2;
            continue;
        }
        throw scenegen::SelectionError("unknown argument '" + argument + "'");
    }
    // All scenes are built before the folder is made or anything is printed, so an unknown scene
    // name ends the run with no output behind it.
    const auto scenes = scenegen::selectedScenes(selection);
    if (out) cli::makeFolder(*out);
    for (const auto& generated : scenes) {
        const std::string text = scenegen::sceneJson(generated.scene, generated.name);
        if (out) {
            cli::writeFileAtomically(*out / (generated.name + ".json"), text);
        } else {
            std::cout << text;
        }
    }
    return kExitSuccess;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        // Skips the program's name, so run() sees only the options.
        return run(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const scenegen::SelectionError& error) {
        // The handlers go from the specific to the general: SelectionError is itself a
        // std::exception, so the last handler placed first would report a mistyped option as an
        // internal error. Messages go to stderr, which keeps scenes printed to stdout free of
        // them.
        std::cerr << "solimbra-scenegen: " << error.what() << "\nTry 'solimbra-scenegen --help'.\n";
        return kExitBadInput;
    } catch (const cli::CliError& error) {
        std::cerr << "solimbra-scenegen: " << error.what() << "\n";
        return error.status();
    } catch (const std::exception& error) {
        std::cerr << "solimbra-scenegen: internal error: " << error.what() << "\n";
        return kExitInternal;
    }
}
