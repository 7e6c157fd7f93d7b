#pragma once
// File > Open scene ..., Save scene ..., Save scene as ...: object A's chain in the command-line
// tool's scene format.
//
// Saving writes the chain that made object A (work_chain.h), so that `solimbra-cli` on the file
// computes object A bit for bit. Opening replays a scene's chain with the very computation the
// tool runs: object A becomes its last result, object B and the fields show the last step's
// values, and the undo history starts afresh. A file that cannot be read or is not a valid scene
// is named in a message box with the problem, and the work on screen stays as it was.

namespace solimbra {

// Asks for a scene (after asking about unsaved steps) and opens it.
void openScene();

// Saves to the scene's file, or asks for one when there is none yet. False when nothing was
// saved (no step to save, cancelled, or the file could not be written).
bool saveScene();

// Asks for a file and saves there. False when nothing was saved.
bool saveSceneAs();

}  // namespace solimbra
