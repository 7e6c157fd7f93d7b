#pragma once
// The standard Open and Save As dialogs (common dialogs, ANSI), as the file commands ask for a
// path.

#include <optional>
#include <string>

namespace solimbra {

// A path the user chose, and the filter (numbered from 1) that was selected.
struct ChosenFile {
    std::string path;
    int filter = 1;
};

// The Open dialog for an existing file. `filters` is the dialog's list of pairs ("name\0pattern\0"
// ..., ending in an empty pair); `start` a path whose folder and name it starts from (empty: the
// program's working folder, no name). Nothing when the user cancels.
std::optional<ChosenFile> askFileToOpen(const char* title, const char* filters,
                                        const std::string& start);

// The Save As dialog; it asks before a file is replaced. `filter` is selected at first; a name
// typed without an extension gets `extension` (none when it is null).
std::optional<ChosenFile> askFileToSave(const char* title, const char* filters, int filter,
                                        const char* extension, const std::string& start);

}  // namespace solimbra
