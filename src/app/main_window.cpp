#include "main_window.h"

#include <windowsx.h>

#include "app_globals.h"
#include "document.h"
#include "edit_history.h"
#include "export_command.h"
#include "mouse_drag.h"
#include "resource_ids.h"
#include "scene_commands.h"

namespace solimbra {

namespace {

INT_PTR CALLBACK aboutDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
        case WM_INITDIALOG: return TRUE;
        case WM_COMMAND:
            if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
                EndDialog(dialog, LOWORD(wParam));
                return TRUE;
            }
            return FALSE;
        default: return FALSE;
    }
}

void paintNothing(HWND hwnd) {
    // The frame draws the view; painting only validates the window.
    PAINTSTRUCT paint;
    BeginPaint(hwnd, &paint);
    EndPaint(hwnd, &paint);
}

LRESULT onCommand(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (LOWORD(wParam)) {
        case IDM_ABOUT:
            DialogBoxParamA(appInstance, MAKEINTRESOURCEA(IDD_ABOUTBOX), hwnd, &aboutDialogProc, 0);
            return 0;
        case IDM_EXIT: closeProgram(hwnd); return 0;
        case IDM_OPEN_SCENE: openScene(); return 0;
        case IDM_SAVE_SCENE: saveScene(); return 0;
        case IDM_SAVE_SCENE_AS: saveSceneAs(); return 0;
        case IDM_EXPORT_RESULT: exportResult(); return 0;
        case IDM_UNDO: undoCommand(); return 0;
        case IDM_REDO: redoCommand(); return 0;
        default: return DefWindowProcA(hwnd, message, wParam, lParam);
    }
}

LRESULT CALLBACK mainWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CLOSE:  // the close box, Alt+F4
            closeProgram(hwnd);
            return 0;
        case WM_QUERYENDSESSION:  // Windows shuts down or the user logs off
            return confirmDiscardChanges() ? TRUE : FALSE;
        case WM_DESTROY: PostQuitMessage(0); return 0;
        case WM_PAINT: paintNothing(hwnd); return 0;
        case WM_KEYDOWN:
            // Esc closes the program; every other key is taken without effect.
            if (wParam == VK_ESCAPE) closeProgram(hwnd);
            return 0;
        case WM_COMMAND: return onCommand(hwnd, message, wParam, lParam);
        case WM_LBUTTONDOWN:
            onLeftButtonDown(hwnd, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
            return 0;
        case WM_MOUSEMOVE: onMouseMove(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)); return 0;
        case WM_LBUTTONUP: onLeftButtonUp(); return 0;
        case WM_CAPTURECHANGED: onCaptureLost(); return 0;
        default: return DefWindowProcA(hwnd, message, wParam, lParam);
    }
}

}  // namespace

// After asking about unsaved steps, the main window goes (and with it the Options window it owns),
// which ends the message loop.
void closeProgram(HWND hwnd) {
    if (confirmDiscardChanges()) DestroyWindow(hwnd);
}

void registerMainWindowClass(HINSTANCE instance, const char* className) {
    WNDCLASSEXA windowClass = {};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.style = CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = &mainWindowProc;
    windowClass.hInstance = instance;
    windowClass.hIcon = LoadIconA(instance, MAKEINTRESOURCEA(IDI_SOLIMBRA));
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    windowClass.lpszMenuName = MAKEINTRESOURCEA(IDM_MAIN_MENU);
    windowClass.lpszClassName = className;
    windowClass.hIconSm = LoadIconA(instance, MAKEINTRESOURCEA(IDI_SMALL));
    RegisterClassExA(&windowClass);
}

HWND createMainWindow(HINSTANCE instance, const char* className, const char* title) {
    // y and height CW_USEDEFAULT as well: with x = CW_USEDEFAULT any other y would be taken as a
    // show command.
    return CreateWindowExA(0, className, title, WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT,
                           CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, instance, nullptr);
}

}  // namespace solimbra
