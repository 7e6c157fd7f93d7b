#include "scene_commands.h"

#include <windows.h>

#include <exception>
#include <new>
#include <optional>
#include <string>

#include "app_globals.h"
#include "cli/cli_error.h"
#include "cli/scene_parser.h"
#include "cli/scene_run.h"
#include "cli/scene_writer.h"
#include "croatian_texts.h"
#include "document.h"
#include "edit_history.h"
#include "file_access.h"
#include "file_dialogs.h"
#include "placement_fields.h"
#include "render/device.h"
#include "render/primitive_meshes.h"
#include "wait_cursor.h"
#include "work_state.h"

namespace solimbra {

namespace {

// Largest scene file that is opened: far beyond any chain a user builds (a step takes about 300
// bytes), and small enough to read whole.
constexpr std::size_t kMaxSceneBytes = 64u << 20;

void tell(const std::string& message, UINT icon) {
    MessageBoxA(mainWindow, message.c_str(), texts::kProgramName, MB_OK | icon);
}

// "LEAD\r\nPATH\r\n\r\nDETAIL"
std::string problem(const char* lead, const std::string& file, const std::string& detail) {
    return std::string(lead) + "\r\n" + file + "\r\n\r\n" + detail;
}

bool writeScene(const std::string& file) {
    const Chain chain = chainOfA();
    if (chain.empty()) {
        MessageBeep(MB_ICONWARNING);
        return false;
    }
    std::string error;
    if (!writeWholeFile(file, cli::sceneText(sceneOf(chain)), error)) {
        tell(problem(texts::kCannotSaveScene, file, error), MB_ICONERROR);
        return false;
    }
    setSceneFile(file, chain);
    refreshDocumentUi();
    return true;
}

// The scene's last result and its chain, computed as the tool computes it; nothing (after telling
// the user why) when the file cannot be read, is no valid scene or cannot be computed.
std::optional<cli::StepOutcome> replay(const std::string& file, cli::Scene& scene) {
    std::string error;
    const std::optional<std::string> text = readWholeFile(file, kMaxSceneBytes, error);
    if (!text) {
        tell(problem(texts::kCannotReadFile, file, error), MB_ICONERROR);
        return std::nullopt;
    }
    try {
        scene = cli::parseScene(*text);
        WaitCursor busy;
        std::optional<cli::StepOutcome> last;
        cli::runScene(scene, builtInAlgorithmPaths(), [&](const cli::StepOutcome& outcome) {
            if (outcome.index + 1 == scene.steps.size()) last = outcome;
        });
        return last;
    } catch (const cli::SceneError& fault) {
        tell(problem(texts::kNotAScene, file, fault.what()), MB_ICONERROR);
    } catch (const std::bad_alloc&) {
        tell(problem(texts::kNotAScene, file, texts::kOutOfMemory), MB_ICONERROR);
    } catch (const std::exception& fault) {
        tell(problem(texts::kNotAScene, file, fault.what()), MB_ICONERROR);
    }
    return std::nullopt;
}

SolidPtr primitiveOf(PrimitiveKind kind) {
    return kind == PrimitiveKind::Box ? sharedPrimitives.box : sharedPrimitives.cylinder;
}

// The work becomes the scene's: object A its last result, placed as at the last step; object B
// the last step's, with its primitive; the fields, the primitive choices, the operation and the
// scene rotation as at the last step; no result.
void showScene(const cli::Scene& scene, SolidPtr lastResult) {
    const cli::SceneStep& last = scene.steps.back();
    objectA->solid = std::move(lastResult);
    objectA->placement = last.a;
    buildOperandWorld(*objectA, last.angles.yaw, last.angles.pitch, 0.0f);
    objectB->solid = primitiveOf(last.b.kind);
    objectB->placement = last.b.placement;
    buildOperandWorld(*objectB, last.bAngles.yaw, last.bAngles.pitch, 0.0f);
    resultObject.reset();
    sceneYaw = last.angles.yaw;
    scenePitch = last.angles.pitch;

    showPlacement(fieldsA, last.a);
    showPlacement(fieldsB, last.b.placement);
    primitiveOfA = scene.a.kind;
    primitiveOfB = last.b.kind;
    showKindChoice(panel.boxARadio, panel.cylinderARadio,
                   {scene.a.kind == PrimitiveKind::Box, scene.a.kind == PrimitiveKind::Cylinder});
    showKindChoice(panel.boxBRadio, panel.cylinderBRadio,
                   {last.b.kind == PrimitiveKind::Box, last.b.kind == PrimitiveKind::Cylinder});
    // The radio buttons of the "CSG" group in the order of Operation.
    const HWND operations[] = {panel.differenceRadio, panel.unionRadio, panel.intersectionRadio,
                               panel.discontinuityRadio, panel.mergeRadio};
    for (int i = 0; i < 5; ++i) {
        const bool chosen = static_cast<int>(last.operation) == i;
        SendMessageA(operations[i], BM_SETCHECK, chosen ? BST_CHECKED : BST_UNCHECKED, 0);
    }
    SendMessageA(panel.optimizeCheck, BM_SETCHECK, last.optimize ? BST_CHECKED : BST_UNCHECKED, 0);
}

}  // namespace

void openScene() {
    if (!confirmDiscardChanges()) return;
    const std::optional<ChosenFile> chosen =
        askFileToOpen(texts::kOpenSceneTitle, texts::kSceneFilter, sceneFile());
    if (!chosen) return;
    cli::Scene scene;
    std::optional<cli::StepOutcome> last = replay(chosen->path, scene);
    if (!last) return;
    const Chain chain = chainOf(scene);
    SolidPtr solid = computedSolid(device, std::move(*last), chain);
    if (!solid) {
        tell(texts::kNoResultMesh, MB_ICONERROR);
        return;
    }
    showScene(scene, std::move(solid));
    clearHistory();
    setSceneFile(chosen->path, chain);
    refreshDocumentUi();
}

bool saveScene() {
    if (sceneFile().empty()) return saveSceneAs();
    return writeScene(sceneFile());
}

bool saveSceneAs() {
    if (chainOfA().empty()) {
        MessageBeep(MB_ICONWARNING);
        return false;
    }
    const std::optional<ChosenFile> chosen =
        askFileToSave(texts::kSaveSceneTitle, texts::kSceneFilter, 1, "json", sceneFile());
    return chosen && writeScene(chosen->path);
}

}  // namespace solimbra
