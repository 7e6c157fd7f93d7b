/*
 * Decides whether a message may reach the accelerator table, by the window it is for and, in an
 * edit control, by the key pressed.
 */
#include "command_keys.h"

#include "app_globals.h"

namespace solimbra {

namespace {

bool isEditControl(HWND window) {
    char name[16] = "";
    GetClassNameA(window, name, sizeof(name));
    return lstrcmpiA(name, "Edit") == 0;
}

// Ctrl+Z or Ctrl+Y, which an edit field keeps for itself.
bool isEditKey(const MSG& message) {
    if (message.message != WM_KEYDOWN) return false;
    if ((GetKeyState(VK_CONTROL) & 0x8000) == 0) return false;
    return message.wParam == 'Z' || message.wParam == 'Y';
}

// GA_ROOT climbs parents but not owners, so a control on the panel resolves to optionsWindow,
// while a dialog owned by mainWindow resolves to itself and gets no command keys.
bool isProgramWindow(HWND window) {
    const HWND root = GetAncestor(window, GA_ROOT);
    return root != nullptr && (root == mainWindow || root == optionsWindow);
}

}  // namespace

bool translateCommandKey(HACCEL commandKeys, MSG& message) {
    if (commandKeys == nullptr || message.hwnd == nullptr || !isProgramWindow(message.hwnd))
        return false;
    if (isEditControl(message.hwnd) && isEditKey(message)) return false;
    return TranslateAcceleratorA(mainWindow, commandKeys, &message) != 0;
}

}  // namespace solimbra
