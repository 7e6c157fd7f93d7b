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

void recordBeforeCommand() { history().record(captureWork()); }

void undoCommand() {
    if (auto back = history().undo(captureWork())) restoreWork(*back);
}

void redoCommand() {
    if (auto forward = history().redo(captureWork())) restoreWork(*forward);
}

bool canUndo() { return history().canUndo(); }
bool canRedo() { return history().canRedo(); }
void clearHistory() { history().clear(); }

}  // namespace solimbra
