#pragma once
// The main window's title: the scene's file name and a mark for unsaved steps.

#include <string>

namespace solimbra {

// "NAME - TITLE" for a scene file (NAME: the file's name without its folder), TITLE alone before
// any file; with "*" in front while the chain has steps not saved: "*lanac.json - Solimbra".
std::string windowTitle(const std::string& appTitle, const std::string& scenePath, bool unsaved);

}  // namespace solimbra
