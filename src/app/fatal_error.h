#pragma once
// Telling the user why the program cannot go on.

namespace solimbra {

// Exit code of a program that could not start (Direct3D, device, font or a primitive mesh missing).
inline constexpr int kStartupFailedExitCode = 1;

// Shows `message` (Windows-1250) in an error box owned by the main window, if there is one, and
// returns when the user has closed it.
void reportError(const char* message);

}  // namespace solimbra
