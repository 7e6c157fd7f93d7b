/*
 * Reads and writes whole files through Win32 handles and turns failures into text for the user.
 * Both directions loop over chunks, since one call may transfer fewer bytes than asked. A write
 * fills a temporary file, which must be closed before it is moved over the target. System error
 * text comes from the thread's last error, so it is fetched before another system call can replace
 * it.
 */
#include "file_access.h"

#include <windows.h>

#include <algorithm>

#include "croatian_texts.h"

namespace solimbra {

namespace {

// The system's text for the last error, without its line break.
std::string lastErrorText() {
    const DWORD code = GetLastError();
    char* text = nullptr;
    const DWORD length = FormatMessageA(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<char*>(&text), 0, nullptr);
    std::string message =
        length > 0 && text != nullptr ? std::string(text, length) : "error " + std::to_string(code);
    // The system allocated this text (FORMAT_MESSAGE_ALLOCATE_BUFFER), so it must go back through
    // LocalFree.
    if (text != nullptr) LocalFree(text);
    // Drops the closing full stop too: "Access is denied.\r\n" becomes "Access is denied".
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r' ||
                                message.back() == ' ' || message.back() == '.'))
        message.pop_back();
    return message;
}

// The folder part of a path ("." for a bare name).
std::string folderOf(const std::string& path) {
    // The separator is kept: "C:\a.txt" gives "C:\", the root, whereas "C:" would mean that
    // drive's current folder.
    const std::size_t slash = path.find_last_of("\\/");
    if (slash == std::string::npos) return ".";
    return path.substr(0, slash + 1);
}

// Owns one handle and closes it once; copying is disabled because two owners would close it twice.
class FileHandle {
public:
    explicit FileHandle(HANDLE handle) : handle_(handle) {}
    ~FileHandle() {
        if (valid()) CloseHandle(handle_);
    }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    bool valid() const { return handle_ != INVALID_HANDLE_VALUE; }
    HANDLE get() const { return handle_; }
    // Closes now; false when the system reports a failure.
    bool close() {
        const bool closed = CloseHandle(handle_) != 0;
        // Cleared even after a failure, so the destructor does not close the handle again.
        handle_ = INVALID_HANDLE_VALUE;
        return closed;
    }

private:
    HANDLE handle_;
};

bool writeAll(HANDLE file, std::string_view bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        constexpr std::size_t kChunk = 1u << 24;
        // At most 16 MiB a call, which fits a DWORD: 40 MiB goes as 16, 16 and 8.
        const DWORD chunk = static_cast<DWORD>(std::min(kChunk, bytes.size() - done));
        DWORD written = 0;
        // Success with zero bytes written counts as failure, otherwise the loop might never end.
        if (!WriteFile(file, bytes.data() + done, chunk, &written, nullptr) || written == 0)
            return false;
        done += written;
    }
    return true;
}

}  // namespace

std::optional<std::string> readWholeFile(const std::string& path, std::size_t limit,
                                         std::string& error) {
    FileHandle file(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.valid()) {
        error = lastErrorText();
        return std::nullopt;
    }
    LARGE_INTEGER size = {};
    if (!GetFileSizeEx(file.get(), &size)) {
        error = lastErrorText();
        return std::nullopt;
    }
    // Checked before the buffer is allocated; a file of exactly `limit` bytes passes.
    if (size.QuadPart < 0 || static_cast<unsigned long long>(size.QuadPart) > limit) {
        error = texts::kLargerThan + std::to_string(limit >> 20) + " MiB";
        return std::nullopt;
    }
    std::string bytes(static_cast<std::size_t>(size.QuadPart), '\0');
    std::size_t done = 0;
    while (done < bytes.size()) {
        DWORD got = 0;
        const DWORD want = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1u << 24));
        if (!ReadFile(file.get(), bytes.data() + done, want, &got, nullptr)) {
            error = lastErrorText();
            return std::nullopt;
        }
        if (got == 0) break;  // the file became shorter while it was read
        done += got;
    }
    // Cuts off the zero filling left when the file ended early.
    bytes.resize(done);
    return bytes;
}

bool writeWholeFile(const std::string& path, std::string_view bytes, std::string& error) {
    char temporary[MAX_PATH] = "";
    // The 0 makes the system pick an unused name and create the file.
    if (GetTempFileNameA(folderOf(path).c_str(), "sol", 0, temporary) == 0) {
        error = lastErrorText();
        return false;
    }
    bool written = false;
    {
        FileHandle file(CreateFileA(temporary, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr));
        // The chain stops at the first failure, so the last error belongs to that step; a failed
        // flush or close counts as a failed write.
        written = file.valid() && writeAll(file.get(), bytes) && FlushFileBuffers(file.get()) &&
                  file.close();
        if (!written) error = lastErrorText();
    }
    if (written &&
        MoveFileExA(temporary, path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        return true;
    }
    if (written) error = lastErrorText();
    DeleteFileA(temporary);
    return false;
}

}  // namespace solimbra
