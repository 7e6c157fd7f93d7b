/*
 * Tracks the current scene file and whether object A's chain differs from the one stored with it,
 * and mirrors this in the title and menu. setSceneFile replaces the path and the comparison chain
 * together; hasUnsavedSteps measures against that chain, for both the title and the question
 * before discarding.
 */
#include "document.h"

#include <windows.h>

#include "app_globals.h"
#include "croatian_texts.h"
#include "edit_history.h"
#include "export_command.h"
#include "resource_ids.h"
#include "scene_commands.h"
#include "window_title.h"

namespace solimbra {

namespace {

std::string path;
Chain saved;

// What the title and the menu show, to change them only when it changes.
struct DocumentUi {
    std::string title;
    bool canSave = false;
    bool canExport = false;
    bool canUndo = false;
    bool canRedo = false;
    bool operator==(const DocumentUi&) const = default;
};
DocumentUi shown;
bool everShown = false;

std::string applicationTitle() {
    char title[100] = "";
    LoadStringA(appInstance, IDS_APP_TITLE, title, sizeof(title));
    return title;
}

void enable(HMENU menu, UINT command, bool enabled) {
    EnableMenuItem(menu, command, MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED));
}

}  // namespace

const std::string& sceneFile() { return path; }

void setSceneFile(const std::string& file, const Chain& content) {
    path = file;
    saved = content;
}

Chain chainOfA() { return objectA && objectA->solid ? objectA->solid->chain : Chain{}; }

// An empty chain never counts as unsaved, even when the saved chain has steps.
bool hasUnsavedSteps() {
    const Chain chain = chainOfA();
    return !chain.empty() && !chain.sameAs(saved);
}

void refreshDocumentUi() {
    if (mainWindow == nullptr || !objectA) return;
    static const std::string appTitle = applicationTitle();
    const DocumentUi now{windowTitle(appTitle, path, hasUnsavedSteps()), !chainOfA().empty(),
                         exportableOutcome() != nullptr, canUndo(), canRedo()};
    // Repeated refreshes touch the window only after a change; everShown forces the first pass,
    // because the defaults in shown were never applied to the menu.
    if (everShown && now == shown) return;
    SetWindowTextA(mainWindow, now.title.c_str());
    const HMENU menu = GetMenu(mainWindow);
    enable(menu, IDM_SAVE_SCENE, now.canSave);
    enable(menu, IDM_SAVE_SCENE_AS, now.canSave);
    enable(menu, IDM_EXPORT_RESULT, now.canExport);
    enable(menu, IDM_UNDO, now.canUndo);
    enable(menu, IDM_REDO, now.canRedo);
    shown = now;
    everShown = true;
}

bool confirmDiscardChanges() {
    if (!hasUnsavedSteps()) return true;
    switch (MessageBoxA(mainWindow, texts::kUnsavedSteps, texts::kProgramName,
                        MB_YESNOCANCEL | MB_ICONWARNING)) {
        // Yes lets the caller go on only if saveScene returns true. Cancel, or a message box that
        // fails and returns 0, ends in false.
        case IDYES: return saveScene();
        case IDNO: return true;
        default: return false;
    }
}

}  // namespace solimbra
