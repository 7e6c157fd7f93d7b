#pragma once
// Reading whole files and writing them so that no reader ever sees half of one.

#include <filesystem>
#include <string>
#include <string_view>

namespace solimbra::cli {

// The file's bytes. Throws CliError (kExitBadInput) "cannot read PATH: REASON".
std::string readFile(const std::filesystem::path& path);

// Replaces the file at `path` with `bytes`, or leaves it as it was: the bytes go to a temporary
// file in the same folder, which is flushed to disk and then renamed over `path` (a rename within
// one folder replaces the name in one step). On failure the temporary file is removed and CliError
// (kExitBadInput) "cannot write PATH: REASON" is thrown.
void writeFileAtomically(const std::filesystem::path& path, std::string_view bytes);

// Creates the folder and its missing parents. Throws CliError "cannot create folder PATH: REASON".
void makeFolder(const std::filesystem::path& path);

}  // namespace solimbra::cli
