#pragma once
// Reading and writing the program's files (scenes, exported results) whole, by the paths the
// common dialogs give (Windows-1250, the ANSI code page the program runs with).

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace solimbra {

// The file's bytes, or nothing with `error` set to the system's reason (a file larger than
// `limit` bytes is refused as well).
std::optional<std::string> readWholeFile(const std::string& path, std::size_t limit,
                                         std::string& error);

// Replaces the file at `path` with `bytes`, or leaves it as it was: the bytes go to a new file in
// the same folder, which is flushed and then moved over `path`. False with `error` set to the
// system's reason when that fails (the new file is then removed).
bool writeWholeFile(const std::string& path, std::string_view bytes, std::string& error);

}  // namespace solimbra
