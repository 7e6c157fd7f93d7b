/*
 * Shows a message in a modal error box titled with the program's name.
 */
#include "fatal_error.h"

#include <windows.h>

#include "app_globals.h"
#include "croatian_texts.h"

namespace solimbra {

void reportError(const char* message) {
    MessageBoxA(mainWindow, message, texts::kProgramName, MB_OK | MB_ICONERROR);
}

}  // namespace solimbra
