#pragma once
// The command keys (Ctrl+O, Ctrl+S, Ctrl+E, Ctrl+Z, Ctrl+Y) in either of the program's windows.
//
// Their accelerators are translated for the main window whichever of the program's windows the
// key is for, so that they work while the panel has the focus too. An edit field keeps its own
// Ctrl+Z (and Ctrl+Y) while it has the focus: there they undo typing, not a command.

#include <windows.h>

namespace solimbra {

// Translates `message` with the command accelerators for the main window; true when it was one
// (and the command has been sent), false to handle the message as usual.
bool translateCommandKey(HACCEL commandKeys, MSG& message);

}  // namespace solimbra
