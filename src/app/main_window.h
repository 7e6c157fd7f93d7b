#pragma once
// The main window: its client area is the 3-D view. It takes the mouse drag that turns the scene,
// Esc to quit, and the menu commands (File: scenes, export, Exit; Edit: Undo, Redo; Help: About).
// Whatever closes it (Esc, Exit, the close box) asks first about unsaved steps.

#include <windows.h>

namespace solimbra {

// Registers the main window class: class icon 107, small icon 108, menu 109, arrow cursor.
void registerMainWindowClass(HINSTANCE instance, const char* className);

// Creates the (hidden) main window at the system's default place and size. Null on failure.
HWND createMainWindow(HINSTANCE instance, const char* className, const char* title);

// Closes the program as File > Exit does: asks about unsaved steps, then destroys `mainWindow`.
void closeProgram(HWND mainWindow);

}  // namespace solimbra
