#include "fatal_error.h"

#include <windows.h>

#include "app_globals.h"

namespace solimbra {

void reportError(const char* message) {
    MessageBoxA(mainWindow, message, "Solimbra", MB_OK | MB_ICONERROR);
}

}  // namespace solimbra
