// solimbra-compare: runs scenes through Solimbra's core and through the exact reference side by
// side and reports, for every step, the relative volume error and whether the result is closed.
#include <cmath>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <iostream>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "chain_comparison.h"
#include "cli/cli_error.h"
#include "cli/file_io.h"
#include "cli/scene_parser.h"
#include "comparison_report.h"
#include "isolated_comparison.h"
#include "mesh/algorithm_paths.h"
#include "scene_json.h"
#include "scene_selection.h"

namespace {

using namespace solimbra;

// These two are what run returns; the statuses for bad input and internal errors are chosen in
// main from the exceptions that reach it.
constexpr int kExitRight = 0;
constexpr int kExitWrong = 1;

// Printed first by --help, followed by the selection options' own help text and then kOptionsHelp,
// which is why it ends with the heading for the scene options.
const char* const kUsage =
    "Usage: solimbra-compare [OPTIONS] [SCENE.json ...]\n"
    "Runs each scene's chain through Solimbra's core (as solimbra-cli runs it) and through the "
    "exact\n"
    "reference, and reports every step's relative volume error |V - Vref| / Vref and whether the\n"
    "result is closed. A step is wrong when the error exceeds 1e-6 or the result is not closed.\n"
    "A closed step beyond 1e-6 that is within 1e-6 measured before our result is rounded to float\n"
    "owes its error to that rounding, and the exit status does not count it.\n"
    "\n"
    "Scenes: the files named, then those of the options:\n";

// The defaults quoted here (15 steps, 60 seconds, 1e-6) repeat the initial values in Options, so a
// change to one needs the same change in the other.
const char* const kOptionsHelp =
    "Output:\n"
    "  --steps             a JSON line for every step\n"
    "  --quiet             no line per chain, the summary only\n"
    "  --worst K           list the K worst steps (default 15)\n"
    "  --repro DIR         write each wrong chain up to its first wrong step to "
    "DIR/NAME-to-step-K.json\n"
    "  --paths accelerated|reference   which of Solimbra's paths run (as solimbra-cli --paths)\n"
    "\n"
    "Each chain runs in a child process; a step (ours or the reference's) that takes longer than\n"
    "the step timeout is stopped and reported, and the run goes on with the next chain:\n"
    "  --step-timeout S    seconds (default 60)\n"
    "  --in-process        run the chains in this process instead (for a debugger)\n"
    "\n"
    "Verdict:\n"
    "  --fail-beyond R     the exit status counts a step as wrong beyond the relative error R\n"
    "                      instead of 1e-6 (not closed, or not finished, is wrong either way);\n"
    "                      the report still counts against 1e-6\n"
    "  (a step that rounding explains, as above, is right for the exit status)\n"
    "\n"
    "Exit status: 0 every step right, 1 some step wrong, 2 bad input, 3 internal error.\n";

struct Options {
    scenegen::SceneSelection selection;
    std::vector<std::filesystem::path> files;
    bool steps = false;
    bool quiet = false;
    std::size_t worst = 15;
    std::optional<std::filesystem::path> repro;
    AlgorithmPaths paths = AlgorithmPaths::Accelerated;
    // Affects the exit status only. The verdict stored in each step, and so the choice of chains
    // written by --repro, stays tied to kRightVolumeError.
    double failBeyond = reference::kRightVolumeError;
    double stepTimeout = 60.0;
    bool inProcess = false;
    bool help = false;
};

// The next argument as the value of `option`.
const std::string& valueOf(const std::vector<std::string>& arguments, std::size_t& i) {
    // Leaves i on the value rather than past it, so that the single increment at the end of the
    // parsing loop steps over both option and value. The returned reference points into the
    // argument list and is valid as long as that list is.
    if (i + 1 >= arguments.size()) throw scenegen::SelectionError(arguments[i] + " needs a value");
    return arguments[++i];
}

Options parseOptions(const std::vector<std::string>& arguments) {
    Options options;
    // The loop header does not advance i. When readSelectionOption returns true the loop continues
    // at once, so that function must itself have moved i past everything it read; for the other
    // options the increment at the bottom does it.
    for (std::size_t i = 0; i < arguments.size();) {
        if (scenegen::readSelectionOption(arguments, i, options.selection)) continue;
        const std::string& argument = arguments[i];
        if (argument == "--help") {
            options.help = true;
        } else if (argument == "--steps") {
            options.steps = true;
        } else if (argument == "--quiet") {
            options.quiet = true;
        } else if (argument == "--worst") {
            const std::string& value = valueOf(arguments, i);
            // Digits only, and at most six of them, so std::stoul can neither throw nor overflow:
            // the largest value is 999999, and signs such as in "-1" are refused here.
            if (value.empty() || value.find_first_not_of("0123456789") != std::string::npos ||
                value.size() > 6) {
                throw scenegen::SelectionError("--worst: expected a whole number, got '" + value +
                                               "'");
            }
            options.worst = std::stoul(value);
        } else if (argument == "--step-timeout") {
            const std::string& value = valueOf(arguments, i);
            // The same check with five digits: up to 99999 seconds, and a fraction such as "0.5"
            // is refused.
            if (value.empty() || value.find_first_not_of("0123456789") != std::string::npos ||
                value.size() > 5) {
                throw scenegen::SelectionError("--step-timeout: expected whole seconds, got '" +
                                               value + "'");
            }
            options.stepTimeout = std::stod(value);
        } else if (argument == "--fail-beyond") {
            const std::string& value = valueOf(arguments, i);
            char* end = nullptr;
            const double bound = std::strtod(value.c_str(), &end);
            // The end pointer must reach the end of the text, so "1e-4x" is refused. !(bound > 0)
            // also catches NaN, and the finite check catches "inf" and values that overflow, such
            // as "1e999".
            if (value.empty() || end != value.c_str() + value.size() || !(bound > 0) ||
                !std::isfinite(bound)) {
                throw scenegen::SelectionError("--fail-beyond: expected a positive number, got '" +
                                               value + "'");
            }
            options.failBeyond = bound;
        } else if (argument == "--in-process") {
            options.inProcess = true;
        } else if (argument == "--repro") {
            options.repro = valueOf(arguments, i);
        } else if (argument == "--paths") {
            const std::string& value = valueOf(arguments, i);
            if (value != "accelerated" && value != "reference") {
                throw scenegen::SelectionError("--paths: expected accelerated or reference, got '" +
                                               value + "'");
            }
            options.paths =
                value == "reference" ? AlgorithmPaths::Reference : AlgorithmPaths::Accelerated;
        } else if (argument.rfind("--", 0) == 0) {
            // Comes after all known options, so whatever still starts with two dashes is a
            // mistake. An argument with a single dash is taken as a file name.
            throw scenegen::SelectionError("unknown option '" + argument + "'");
        } else {
            options.files.emplace_back(argument);
        }
        ++i;
    }
    return options;
}

struct NamedScene {
    std::string name;
    std::string group;  // the line of the summary's table it counts in
    cli::Scene scene;
};

// A generated scene's group is its family ("random-0123456789abcdef"); a measured chain is a
// group of its own ("union-100").
std::string groupOf(const std::string& name) {
    // Only the length of the part after the last dash is tested, not its characters. In
    // "random-0123456789abcdef" it is 16 long, which leaves "random"; in "union-100" it is 3 long,
    // so the whole name is the group.
    const std::size_t dash = name.rfind('-');
    if (dash != std::string::npos && name.size() - dash - 1 == 16) return name.substr(0, dash);
    return name;
}

// Every scene, read or generated before any is run, so that a bad file stops the run at once.
std::vector<NamedScene> scenesOf(const Options& options) {
    std::vector<NamedScene> scenes;
    for (const std::filesystem::path& file : options.files) {
        try {
            scenes.push_back(
                {file.stem().string(), "scene files", cli::parseScene(cli::readFile(file))});
        } catch (const cli::SceneError& error) {
            // Rethrown with the file's name in front, since several files may be given and the
            // parser sees only the text. main then prints it and exits with the status the error
            // carries.
            throw cli::CliError(file.string() + ": " + error.what());
        }
    }
    for (scenegen::GeneratedScene& generated : scenegen::selectedScenes(options.selection)) {
        // Run from the scene file's text, so that a written reproduction runs exactly this.
        const std::string group = groupOf(generated.name);
        scenes.push_back({generated.name, group,
                          cli::parseScene(scenegen::sceneJson(generated.scene, generated.name))});
    }
    return scenes;
}

void writeReproduction(const std::filesystem::path& folder,
                       const reference::ChainComparison& chain) {
    // The caller must have checked that firstWrong is set. Steps count from 0, so the prefix needs
    // one more than the index: a first wrong step of 2 gives "NAME-to-step-2.json" holding steps
    // 0, 1 and 2.
    const std::size_t step = *chain.firstWrong;
    const std::string name = chain.name + "-to-step-" + std::to_string(step);
    cli::writeFileAtomically(
        folder / (name + ".json"),
        scenegen::sceneJson(scenegen::scenePrefix(chain.scene, step + 1), name));
}

int run(const std::vector<std::string>& arguments) {
    const Options options = parseOptions(arguments);
    if (options.help) {
        std::cout << kUsage << scenegen::kSelectionHelp << kOptionsHelp;
        return kExitRight;
    }
    const std::vector<NamedScene> scenes = scenesOf(options);
    if (scenes.empty()) {
        throw scenegen::SelectionError("no scenes: name scene files or use --generate or --scene");
    }
    // Made before the first chain runs, so that a folder that cannot be created ends the run
    // before any time is spent on computing.
    if (options.repro) cli::makeFolder(*options.repro);

    reference::ComparisonReport report(options.worst);
    bool failed = false;  // by --fail-beyond
    for (const NamedScene& named : scenes) {
        const reference::ChainComparison chain =
            options.inProcess ? reference::compareChain(named.name, named.scene, options.paths)
                              : reference::compareChainIsolated(named.name, named.scene,
                                                                options.paths, options.stepTimeout);
        report.add(chain, named.group);
        for (const reference::StepComparison& step : chain.steps) {
            // Judged anew instead of read from step.wrong, because the bound may differ: with
            // --fail-beyond 1e-4 an error of 5e-5 is wrong in the report but not here. With a
            // bound of 1e-9 an error of 5e-7 on a closed step fails, since explainedByRounding
            // only speaks for steps beyond 1e-6. Once set, the flag stays set for all later
            // chains.
            failed = failed || !step.failure.empty() || !step.ours.closed ||
                     (step.reference.computed && !(step.error <= options.failBeyond) &&
                      !step.explainedByRounding());
        }
        if (options.steps) reference::printStepLines(chain, std::cout);
        // std::endl flushes, so each chain's line shows while the following ones are still
        // running.
        if (!options.quiet) std::cout << reference::chainLine(chain) << std::endl;
        // Goes by firstWrong, hence by 1e-6: a chain is written even when its wrong step is
        // excused for the exit status by rounding or by a looser --fail-beyond.
        if (options.repro && chain.firstWrong) writeReproduction(*options.repro, chain);
    }
    std::cout << "\n";
    report.printSummary(std::cout);
    return failed ? kExitWrong : kExitRight;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        // The program's own name is skipped, so the argument list starts with the first option or
        // file.
        return run(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const scenegen::SelectionError& error) {
        std::cerr << "solimbra-compare: " << error.what() << "\nTry 'solimbra-compare --help'.\n";
        return cli::kExitBadInput;
    } catch (const cli::CliError& error) {
        std::cerr << "solimbra-compare: " << error.what() << "\n";
        return error.status();
    } catch (const std::bad_alloc&) {
        std::cerr << "solimbra-compare: out of memory\n";
        return cli::kExitInternal;
    } catch (const std::exception& error) {
        // Has to stay last: handlers are tried in order, and this one would also take
        // std::bad_alloc, which has its own message.
        std::cerr << "solimbra-compare: internal error: " << error.what() << "\n";
        return cli::kExitInternal;
    }
}
