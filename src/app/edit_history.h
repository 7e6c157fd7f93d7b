#pragma once
// Edit > Undo and Redo of "Izračunaj" and "Postavi kao A".
//
// Each command records the work as it stood before it (work_state.h); Undo brings back object A's
// solid and placement, object B's placement and the result as they were, and Redo the other way.
// The history keeps the last kMaxUndoSteps commands, and fewer while the meshes those hold pass
// kMaxUndoBytes, so that memory stays flat over any number of computations; opening a scene
// starts it afresh.

#include <cstddef>

#include "panel_snapshot.h"

namespace solimbra {

// How far back Undo reaches.
inline constexpr std::size_t kMaxUndoSteps = 32;
// Memory the meshes of the undo states may keep alive together (64 MiB): older states go first.
inline constexpr std::size_t kMaxUndoBytes = 64u << 20;

// Called by a command of the frame just before it changes the work; `now` is the frame's panel.
void recordBeforeCommand(const PanelSnapshot& now);

// Undo and Redo; each does nothing when there is nothing to undo or redo.
void undoCommand();
void redoCommand();
bool canUndo();
bool canRedo();

// Forgets every recorded state (a scene was opened).
void clearHistory();

}  // namespace solimbra
