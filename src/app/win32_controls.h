#pragma once
// Reading the panel's buttons, as the frame polls them.

#include <windows.h>

namespace solimbra {

// A check box is ticked or a radio button selected (BM_GETSTATE reports BST_CHECKED).
inline bool isChecked(HWND control) {
    return (SendMessageA(control, BM_GETSTATE, 0, 0) & BST_CHECKED) != 0;
}

// A push button is held down with the pointer over it (BM_GETSTATE reports BST_PUSHED).
inline bool isPushed(HWND control) {
    return (SendMessageA(control, BM_GETSTATE, 0, 0) & BST_PUSHED) != 0;
}

}  // namespace solimbra
