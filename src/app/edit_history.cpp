#include "edit_history.h"

#include "undo_history.h"
#include "work_state.h"

namespace solimbra {

namespace {

UndoHistory<WorkState>& history() {
    static UndoHistory<WorkState> instance(kMaxUndoSteps, kMaxUndoBytes, &workFootprint);
    return instance;
}

}  // namespace

void recordBeforeCommand(const PanelSnapshot& now) { history().record(captureWork(now)); }

// Undo and Redo run between frames, from the menu or their keys: they read the panel themselves.
void undoCommand() {
    if (auto back = history().undo(captureWork(readPanel()))) restoreWork(*back);
}

void redoCommand() {
    if (auto forward = history().redo(captureWork(readPanel()))) restoreWork(*forward);
}

bool canUndo() { return history().canUndo(); }
bool canRedo() { return history().canRedo(); }
void clearHistory() { history().clear(); }

}  // namespace solimbra
