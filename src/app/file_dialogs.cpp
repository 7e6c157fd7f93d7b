/*
 * Fills one OPENFILENAMEA for either dialog, runs the dialog and turns its outcome into a path and
 * filter, or nothing. The structure holds bare pointers into strings owned by the calling
 * function, so those must outlive the dialog. The chosen path comes back in the same buffer that
 * carried the suggested name.
 */
#include "file_dialogs.h"

#include <windows.h>
#include <commdlg.h>

#include "app_globals.h"

namespace solimbra {

namespace {

// Longest path the dialogs return; longer choices are refused by the dialog itself.
constexpr DWORD kPathBuffer = 4096;

// The folder the program runs in: where the dialogs start before there is a scene file, rather
// than wherever the system last left some dialog.
std::string workingFolder() {
    char folder[MAX_PATH] = "";
    const DWORD length = GetCurrentDirectoryA(MAX_PATH, folder);
    // For a path that does not fit, the call returns the size needed, which is over the limit;
    // that and a failure both give an empty string.
    return length > 0 && length < MAX_PATH ? std::string(folder, length) : std::string();
}

OPENFILENAMEA dialogSettings(const char* title, const char* filters, int filter,
                             std::string& buffer, std::string& folder, const std::string& start) {
    buffer.assign(kPathBuffer, '\0');
    // "C:\work\a.txt" gives folder "C:\work" and name "a.txt"; "C:\work\" gives the same folder
    // and no name.
    const std::size_t slash = start.find_last_of("\\/");
    folder = slash == std::string::npos ? workingFolder() : start.substr(0, slash);
    const std::string name = slash == std::string::npos ? start : start.substr(slash + 1);
    // Stopping at kPathBuffer - 1 keeps a closing null in the buffer.
    name.copy(buffer.data(), std::min<std::size_t>(name.size(), kPathBuffer - 1));

    OPENFILENAMEA dialog = {};
    dialog.lStructSize = sizeof(dialog);
    dialog.hwndOwner = mainWindow;
    dialog.lpstrFilter = filters;
    dialog.nFilterIndex = static_cast<DWORD>(filter);
    dialog.lpstrFile = buffer.data();
    dialog.nMaxFile = kPathBuffer;
    // Null leaves the choice of starting folder to the system.
    dialog.lpstrInitialDir = folder.empty() ? nullptr : folder.c_str();
    dialog.lpstrTitle = title;
    return dialog;
}

std::optional<ChosenFile> chosen(BOOL accepted, const OPENFILENAMEA& dialog) {
    if (!accepted) return std::nullopt;  // cancelled, or the dialog failed
    return ChosenFile{std::string(dialog.lpstrFile), static_cast<int>(dialog.nFilterIndex)};
}

}  // namespace

std::optional<ChosenFile> askFileToOpen(const char* title, const char* filters,
                                        const std::string& start) {
    std::string buffer, folder;
    OPENFILENAMEA dialog = dialogSettings(title, filters, 1, buffer, folder, start);
    dialog.Flags = OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY;
    // `dialog` goes by reference, so `chosen` reads the path and filter index that the call has
    // just written.
    return chosen(GetOpenFileNameA(&dialog), dialog);
}

std::optional<ChosenFile> askFileToSave(const char* title, const char* filters, int filter,
                                        const char* extension, const std::string& start) {
    std::string buffer, folder;
    OPENFILENAMEA dialog = dialogSettings(title, filters, filter, buffer, folder, start);
    dialog.lpstrDefExt = extension;
    dialog.Flags = OFN_EXPLORER | OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY;
    return chosen(GetSaveFileNameA(&dialog), dialog);
}

}  // namespace solimbra
