#pragma once
// The scene file the work on screen belongs to, and whether object A's chain is saved in it.
//
// The chain is saved when it is the very chain last saved to or opened from the file. The main
// window's title shows the file's name, with a mark while the chain has steps not saved; the File
// and Edit menus offer what can be done now.

#include <string>

#include "work_chain.h"

namespace solimbra {

// The file of the scene ("" before the first save or open).
const std::string& sceneFile();

// The work now belongs to `path`, whose content is `saved`.
void setSceneFile(const std::string& path, const Chain& saved);

// Object A's chain, which "Save scene" writes (empty for a primitive).
Chain chainOfA();

// Object A's chain has steps that its file does not hold.
bool hasUnsavedSteps();

// Brings the title and the menu items' states up to date (cheap when nothing changed).
void refreshDocumentUi();

// Before the work is closed or replaced: with unsaved steps, asks whether to save them. True when
// the work may go (saved, or the user chose not to save); false to keep it (cancelled, or the save
// failed).
bool confirmDiscardChanges();

}  // namespace solimbra
