// Fuzz target: the command-line tool's scene reader on arbitrary bytes.
//
// Every input must end in one of two ways: a scene that satisfies the reader's contract (finite
// single-precision numbers, at least one step), or a
// SceneError naming the fault. Any other exception, a crash or a sanitizer report is a fault.
// Scenes of at most kMaxRunSteps steps are also run and recorded as `solimbra-cli --stats` does,
// which reaches the range checks of the run (a placement that overflows single precision).

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "cli/cli_error.h"
#include "cli/scene_parser.h"
#include "cli/scene_run.h"
#include "cli/step_record.h"

namespace {

using namespace solimbra;
using namespace solimbra::cli;

// Longest scene that is also run: running is the slow part, and the geometry target covers long
// chains.
constexpr std::size_t kMaxRunSteps = 2;

[[noreturn]] void fault(const char* what) {
    std::fprintf(stderr, "scene reader fault: %s\n", what);
    std::abort();
}

bool isFinite(const SceneOperand& operand) {
    return isFinite(operand.placement.position) && isFinite(operand.placement.rotation) &&
           isFinite(operand.placement.scale);
}

void checkContract(const Scene& scene) {
    if (scene.steps.empty()) fault("a scene without steps was accepted");
    if (!isFinite(scene.a) || !std::isfinite(scene.sceneYaw) || !std::isfinite(scene.scenePitch))
        fault("a non-finite number was accepted");
    for (const SceneStep& step : scene.steps) {
        if (!isFinite(step.b) || !isFinite(SceneOperand{PrimitiveKind::Box, step.a}) ||
            !std::isfinite(step.angles.yaw) || !std::isfinite(step.angles.pitch) ||
            !std::isfinite(step.bAngles.yaw) || !std::isfinite(step.bAngles.pitch))
            fault("a non-finite number was accepted");
    }
}

void runAndRecord(const Scene& scene) {
    try {
        runScene(scene, builtInAlgorithmPaths(), [&](const StepOutcome& outcome) {
            const StepRecord record = recordStep(scene.steps[outcome.index], outcome);
            (void)recordJson(record, true).dump();
        });
    } catch (const SceneError&) {
        // A placement or result beyond single precision: reported to the user, as it should be.
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    Scene scene;
    try {
        scene = parseScene(text);
    } catch (const SceneError&) {
        return 0;  // rejected with a message: the defined outcome for a bad scene
    }
    checkContract(scene);
    if (scene.steps.size() <= kMaxRunSteps) runAndRecord(scene);
    return 0;
}
