#pragma once
// The main window: its client area is the 3-D view. It takes the mouse drag that turns the scene,
// Esc to quit, and the menu commands (File > Exit, Help > About).

#include <windows.h>

namespace solimbra {

// Registers the main window class: class icon 107, small icon 108, menu 109, arrow cursor.
void registerMainWindowClass(HINSTANCE instance, const char* className);

// Creates the (hidden) main window at the system's default place and size. Null on failure.
HWND createMainWindow(HINSTANCE instance, const char* className, const char* title);

}  // namespace solimbra
