#pragma once
// The Options window "Opcije": every control of the program, polled by the frame.
//
// The window sits at the screen's left edge beside the main window, which owns it. Its controls
// send no commands that the program handles: the frame and the commands read their states every
// frame, and only the numeric fields react to messages (typing, Enter, arrows). Closing the window
// closes the program, after asking about unsaved steps.

#include <windows.h>

namespace solimbra {

// Registers the panel class and creates the Options window (300 x 720), owned by `owner`.
HWND createOptionsWindow(HINSTANCE instance, HWND owner);

// Creates every control of the Options window with its default state, and fills the globals
// `panel`, `fieldsA` and `fieldsB`.
void createPanelControls(HWND options);

}  // namespace solimbra
