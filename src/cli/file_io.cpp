/*
 * Reads files whole, writes them by way of a temporary file, and creates folders, reporting each
 * failure as a CliError that carries the path and a reason. The helpers leave their error in errno
 * and return null or false; the public functions clear errno beforehand and turn it into text
 * before a later call can overwrite it. A write must go in order: fill the temporary file, flush
 * it, close it, then rename it.
 */
#include "cli/file_io.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>
#include <system_error>

#include "cli/cli_error.h"

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace solimbra::cli {
namespace {

namespace fs = std::filesystem;

// fopen on the path's native form: wide on Windows, so that any file name works.
std::FILE* openFile(const fs::path& path, const char* mode) {
#ifdef _WIN32
    const std::wstring wideMode(mode, mode + std::strlen(mode));
    return _wfopen(path.c_str(), wideMode.c_str());
#else
    return std::fopen(path.c_str(), mode);
#endif
}

// Two stages, in this order: fflush hands the C library's buffer to the system, then the system is
// told to put the file on the disk. Syncing first would miss bytes still in the buffer.
bool flushToDisk(std::FILE* file) {
    if (std::fflush(file) != 0) return false;
#ifdef _WIN32
    return _commit(_fileno(file)) == 0;
#else
    return fsync(fileno(file)) == 0;
#endif
}

// Zero means that no call has set an error since the caller cleared errno, hence the fallback
// text.
std::string lastErrorText() {
    return errno != 0 ? std::generic_category().message(errno) : std::string("unknown error");
}

[[noreturn]] void failWrite(const fs::path& path, const std::string& reason) {
    throw CliError("cannot write " + path.string() + ": " + reason);
}

// A name beside the target that no other writer picks: the target's name, hidden, with a random
// suffix.
fs::path temporaryNameFor(const fs::path& path) {
    // Seeded once per process, so successive calls draw successive numbers rather than starting
    // again.
    static std::mt19937_64 generator{std::random_device{}()};
    // Two groups of eight hex digits and the terminating zero.
    char suffix[17];
    std::snprintf(suffix, sizeof suffix, "%08x%08x", static_cast<unsigned>(generator() >> 32),
                  static_cast<unsigned>(generator()));
    std::string name = ".";
    name += path.filename().string();
    name += ".tmp-";
    name += suffix;
    return path.parent_path() / name;
}

}  // namespace

std::string readFile(const fs::path& path) {
    errno = 0;
    std::FILE* file = openFile(path, "rb");
    if (!file) throw CliError("cannot read " + path.string() + ": " + lastErrorText());
    std::string bytes;
    char buffer[1 << 16];
    // A count of zero means either end of file or an error; ferror below tells them apart.
    std::size_t count = 0;
    while ((count = std::fread(buffer, 1, sizeof buffer, file)) > 0) bytes.append(buffer, count);
    const bool failed = std::ferror(file) != 0;
    // Taken before fclose, which may change errno.
    const std::string reason = failed ? lastErrorText() : std::string();
    std::fclose(file);
    if (failed) throw CliError("cannot read " + path.string() + ": " + reason);
    return bytes;
}

void writeFileAtomically(const fs::path& path, std::string_view bytes) {
    // A path that ends in a separator, such as "out/", has no file name to replace.
    if (path.filename().empty()) failWrite(path, "not a file name");
    const fs::path temporary = temporaryNameFor(path);
    errno = 0;
    std::FILE* file = openFile(temporary, "wb");
    if (!file) failWrite(path, lastErrorText());

    // A short write skips the flush, so errno still describes the write.
    const bool written =
        std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size() && flushToDisk(file);
    const std::string reason = written ? std::string() : lastErrorText();
    const bool closed = std::fclose(file) == 0;
    std::error_code ignored;
    if (!written || !closed) {
        // The file is closed by now, as Windows requires before an open file of this kind can be
        // deleted.
        fs::remove(temporary, ignored);
        failWrite(path, written ? lastErrorText() : reason);
    }

    std::error_code renamed;
    fs::rename(temporary, path, renamed);
    if (renamed) {
        fs::remove(temporary, ignored);
        failWrite(path, renamed.message());
    }
}

void makeFolder(const fs::path& path) {
    std::error_code error;
    fs::create_directories(path, error);
    if (error) throw CliError("cannot create folder " + path.string() + ": " + error.message());
    if (!fs::is_directory(path, error)) {
        throw CliError("cannot create folder " + path.string() + ": a file of that name exists");
    }
}

}  // namespace solimbra::cli
