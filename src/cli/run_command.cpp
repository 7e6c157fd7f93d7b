/*
 * Reads and parses a scene, runs it, and handles each step's outcome in a callback while the run
 * is under way. Statistics and per-step files go out from the callback; the last step's mesh is
 * kept and written once the run has ended. A scene error, from parsing or running, is rethrown as
 * a CliError with the scene's path in front.
 */
#include "cli/run_command.h"

#include <string>

#include "cli/cli_error.h"
#include "cli/file_io.h"
#include "cli/scene_parser.h"
#include "cli/scene_run.h"
#include "cli/step_record.h"
#include "mesh/algorithm_paths.h"

namespace solimbra::cli {
namespace {

// "step-N" with N zero-padded to the width of the last step's number, so that the files sort in
// step order.
std::string stepFileName(std::size_t step, std::size_t stepCount, MeshFormat format) {
    // Steps count from 0, so the last of 12 is 11 and step 3 becomes "step-03". The step must be
    // below stepCount, or the padding length could wrap.
    const std::string last = std::to_string(stepCount - 1);
    std::string number = std::to_string(step);
    number.insert(0, last.size() - number.size(), '0');
    return "step-" + number + extensionOf(format);
}

}  // namespace

int runSceneCommand(const Options& options, std::ostream& stats) {
    const std::string where = options.scene.string() + ": ";
    Scene scene;
    try {
        scene = parseScene(readFile(options.scene));
    } catch (const SceneError& error) {
        throw CliError(where + error.what());
    }
    // Done before the run, so that an unusable folder is reported before any step is computed.
    if (options.each) makeFolder(*options.each);

    OutputMesh finalMesh;
    try {
        runScene(scene, options.paths, [&](const StepOutcome& outcome) {
            const OutputMesh mesh = framedMesh(outcome, options.frame);
            if (options.stats) {
                const StepRecord record = recordStep(scene.steps[outcome.index], outcome);
                // std::endl flushes, so the records of finished steps are already out if a later
                // step fails.
                stats << recordJson(record, true).dump() << std::endl;
            }
            if (options.each) {
                writeFileAtomically(*options.each / stepFileName(outcome.index, scene.steps.size(),
                                                                 options.eachFormat),
                                    encodeMesh(mesh, options.eachFormat));
            }
            // Adding 1 to the index avoids subtracting from an unsigned size. finalMesh stays
            // empty if no outcome matches.
            if (outcome.index + 1 == scene.steps.size()) finalMesh = mesh;
        });
    } catch (const SceneError& error) {
        throw CliError(where + error.what());
    }
    if (options.output) {
        // Whoever sets options.output must set outputFormat too, as it is dereferenced unchecked.
        // A run that throws never gets here and leaves an earlier output file as it was, though
        // step files already written remain.
        writeFileAtomically(*options.output, encodeMesh(finalMesh, *options.outputFormat));
    }
    return kExitSuccess;
}

}  // namespace solimbra::cli
