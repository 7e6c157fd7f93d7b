// solimbra.exe: the entry point. Window, scene, message loop.

#include <windows.h>
#include <commctrl.h>

#include "app_globals.h"
#include "command_keys.h"
#include "fatal_error.h"
#include "frame_update.h"
#include "main_window.h"
#include "resource_ids.h"
#include "startup.h"

using namespace solimbra;

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int showCommand) {
    // Window: title and class name from the string table, the class, the window.
    constexpr int kTextBuffer = 100;
    char title[kTextBuffer] = "";
    char className[kTextBuffer] = "";
    LoadStringA(instance, IDS_APP_TITLE, title, kTextBuffer);
    LoadStringA(instance, IDS_WINDOW_CLASS, className, kTextBuffer);
    INITCOMMONCONTROLSEX controls = {sizeof(controls), ICC_UPDOWN_CLASS | ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
    registerMainWindowClass(instance, className);
    appInstance = instance;
    mainWindow = createMainWindow(instance, className, title);
    if (mainWindow == nullptr) {
        reportError(
            "Solimbra ne mo\x9E"
            "e otvoriti svoj prozor.");  // ... ne može otvoriti ...
        return kStartupFailedExitCode;
    }
    ShowWindow(mainWindow, showCommand);
    UpdateWindow(mainWindow);
    HACCEL aboutKeys = LoadAcceleratorsA(instance, MAKEINTRESOURCEA(IDA_MAIN));
    HACCEL commandKeys = LoadAcceleratorsA(instance, MAKEINTRESOURCEA(IDA_COMMANDS));

    // Scene: device, panel, font, meshes, operands, camera.
    if (!initApplication()) return kStartupFailedExitCode;

    // Loop: one frame after every message, for whichever window. The command keys (Ctrl+O, ...)
    // work in either of the program's windows (command_keys.h); the About keys are translated for
    // the window the message is for, so Alt+? reaches the main window only when it has the focus.
    MSG message = {};
    BOOL got = 0;
    while ((got = GetMessageA(&message, nullptr, 0, 0)) != 0) {
        if (got == -1) return kStartupFailedExitCode;
        if (!translateCommandKey(commandKeys, message) &&
            TranslateAcceleratorA(message.hwnd, aboutKeys, &message) == 0) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
        frameUpdate();
    }
    return static_cast<int>(message.wParam);
}
