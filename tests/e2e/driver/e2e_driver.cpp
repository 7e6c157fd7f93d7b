// The end-to-end tests' eyes inside Wine: a console program that starts solimbra.exe and answers
// questions about it on a line protocol (one command per line on stdin, one answer on stdout).
// The tests give the program its input as a user would (X pointer and keyboard); this driver
// reads what the program shows through the window system: windows and controls with their
// classes, texts, places, styles and button states, the keyboard focus, the exit code and the
// memory the process uses. It also draws a text in the overlay's font, so that the tests can
// read the overlay from a screenshot.
//
// Commands (numbers decimal, texts as hex-encoded UTF-8):
//   start EXE WORKDIR       start the program; "ok started PID", "ok messagebox", "ok exited CODE"
//   windows                 "W hwnd parent class l t r b cl ct cw ch style visible state id text"
//   lines, "end" focus                   "ok FOCUS ACTIVE" of the program's UI thread (0 for none)
//   settext HWND HEX        WM_SETTEXT
//   post HWND MSG W L       PostMessage
//   send HWND MSG W L       SendMessage, "ok RESULT"
//   idle MS                 wait until the program waits for input; "ok idle" or "ok busy"
//   wait MS                 "ok exited CODE" or "ok running"
//   memory                  "ok PRIVATE WORKINGSET PAGEFILE" in bytes
//   glyphs HEX              the text in bold 20-pixel Arial: "ok W H ROWS" (rows of 0/1 as hex)
//   kill                    terminate the program
//   quit

#include <windows.h>
#include <psapi.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

PROCESS_INFORMATION program = {};

std::string hexEncode(const std::string& bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out.empty() ? "-" : out;
}

std::string hexDecode(const std::string& hex) {
    std::string out;
    if (hex == "-") return out;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        out += static_cast<char>(std::strtol(hex.substr(i, 2).c_str(), nullptr, 16));
    return out;
}

std::wstring widen(const std::string& utf8) {
    if (utf8.empty()) return {};
    int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring out(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), out.data(), n);
    return out;
}

std::string narrow(const std::wstring& wide) {
    if (wide.empty()) return {};
    int n = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0,
                                nullptr, nullptr);
    std::string out(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), out.data(), n,
                        nullptr, nullptr);
    return out;
}

HWND handleOf(const std::string& text) {
    return reinterpret_cast<HWND>(static_cast<uintptr_t>(std::strtoull(text.c_str(), nullptr, 10)));
}

unsigned long long number(HWND hwnd) { return reinterpret_cast<uintptr_t>(hwnd); }

std::wstring windowText(HWND hwnd) {
    wchar_t buffer[1024] = L"";
    DWORD_PTR copied = 0;
    if (!SendMessageTimeoutW(hwnd, WM_GETTEXT, 1024, reinterpret_cast<LPARAM>(buffer),
                             SMTO_ABORTIFHUNG, 2000, &copied))
        return L"";
    return std::wstring(buffer, copied);
}

std::string className(HWND hwnd) {
    char buffer[256] = "";
    GetClassNameA(hwnd, buffer, sizeof(buffer));
    return buffer;
}

bool ownedByProgram(HWND hwnd) {
    DWORD pid = 0;
    GetWindowThreadProcessId(hwnd, &pid);
    return pid == program.dwProcessId;
}

std::vector<HWND> programTopLevels() {
    std::vector<HWND> windows;
    EnumWindows(
        [](HWND hwnd, LPARAM list) -> BOOL {
            if (ownedByProgram(hwnd)) reinterpret_cast<std::vector<HWND>*>(list)->push_back(hwnd);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&windows));
    return windows;
}

void describe(std::ostringstream& out, HWND hwnd) {
    RECT r = {};
    GetWindowRect(hwnd, &r);
    RECT client = {};
    GetClientRect(hwnd, &client);
    POINT origin = {0, 0};
    ClientToScreen(hwnd, &origin);
    const std::string cls = className(hwnd);
    long long state = -1;
    if (cls == "Button") {
        DWORD_PTR result = 0;
        if (SendMessageTimeoutW(hwnd, BM_GETSTATE, 0, 0, SMTO_ABORTIFHUNG, 2000, &result))
            state = static_cast<long long>(result);
    }
    out << "W " << number(hwnd) << ' ' << number(GetAncestor(hwnd, GA_PARENT)) << ' '
        << hexEncode(cls) << ' ' << r.left << ' ' << r.top << ' ' << r.right << ' ' << r.bottom
        << ' ' << origin.x << ' ' << origin.y << ' ' << client.right << ' ' << client.bottom << ' '
        << static_cast<unsigned long>(GetWindowLongW(hwnd, GWL_STYLE)) << ' '
        << (IsWindowVisible(hwnd) ? 1 : 0) << ' ' << state << ' ' << GetDlgCtrlID(hwnd) << ' '
        << hexEncode(narrow(windowText(hwnd))) << '\n';
}

std::string listWindows() {
    std::ostringstream out;
    for (HWND top : programTopLevels()) {
        describe(out, top);
        std::vector<HWND> children;
        EnumChildWindows(
            top,
            [](HWND hwnd, LPARAM list) -> BOOL {
                reinterpret_cast<std::vector<HWND>*>(list)->push_back(hwnd);
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&children));
        for (HWND child : children) describe(out, child);
    }
    out << "end";
    return out.str();
}

bool hasTopLevel(const char* cls, const char* title) {
    for (HWND hwnd : programTopLevels()) {
        if (className(hwnd) != cls) continue;
        if (title == nullptr || narrow(windowText(hwnd)) == title) return true;
    }
    return false;
}

// The panel is complete once its last control exists.
bool panelComplete() {
    for (HWND top : programTopLevels()) {
        if (narrow(windowText(top)) != "Opcije") continue;
        bool found = false;
        EnumChildWindows(
            top,
            [](HWND hwnd, LPARAM flag) -> BOOL {
                if (narrow(windowText(hwnd)) == "Postavi kao A")
                    *reinterpret_cast<bool*>(flag) = true;
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&found));
        return found;
    }
    return false;
}

std::string start(const std::string& exe, const std::string& workdir) {
    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    std::wstring commandLine = L"\"" + widen(exe) + L"\"";
    // Wine now and then fails a process start with an internal error; a second try succeeds.
    bool created = false;
    for (int attempt = 0; attempt < 5 && !created; ++attempt) {
        created = CreateProcessW(widen(exe).c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0,
                                 nullptr, widen(workdir).c_str(), &startup, &program);
        if (!created) Sleep(500);
    }
    if (!created) return "error CreateProcess " + std::to_string(GetLastError());
    for (int i = 0; i < 600; ++i) {
        DWORD code = 0;
        if (WaitForSingleObject(program.hProcess, 0) == WAIT_OBJECT_0) {
            GetExitCodeProcess(program.hProcess, &code);
            return "ok exited " + std::to_string(code);
        }
        if (hasTopLevel("#32770", "Solimbra")) return "ok messagebox";
        if (hasTopLevel("SOLIMBRA", "Solimbra") && panelComplete()) {
            WaitForInputIdle(program.hProcess, 5000);
            return "ok started " + std::to_string(program.dwProcessId);
        }
        Sleep(50);
    }
    return "error timeout";
}

std::string focus() {
    GUITHREADINFO info = {};
    info.cbSize = sizeof(info);
    if (!GetGUIThreadInfo(program.dwThreadId, &info)) return "ok 0 0";
    return "ok " + std::to_string(number(info.hwndFocus)) + ' ' +
           std::to_string(number(info.hwndActive));
}

std::string waitExit(DWORD ms) {
    if (WaitForSingleObject(program.hProcess, ms) != WAIT_OBJECT_0) return "ok running";
    DWORD code = 0;
    GetExitCodeProcess(program.hProcess, &code);
    return "ok exited " + std::to_string(code);
}

std::string memory() {
    PROCESS_MEMORY_COUNTERS_EX counters = {};
    counters.cb = sizeof(counters);
    if (!GetProcessMemoryInfo(program.hProcess,
                              reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters),
                              sizeof(counters)))
        return "error " + std::to_string(GetLastError());
    return "ok " + std::to_string(counters.PrivateUsage) + ' ' +
           std::to_string(counters.WorkingSetSize) + ' ' + std::to_string(counters.PagefileUsage);
}

// The text drawn black on white in the overlay's font; a pixel counts as ink below mid-grey.
std::string glyphs(const std::wstring& text) {
    const int width = 400;
    const int height = 20;
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
    HFONT font = CreateFontW(20, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, DEFAULT_CHARSET, 0, 0, 0, 0,
                             L"Arial");
    HGDIOBJ oldFont = SelectObject(dc, font);
    RECT all = {0, 0, width, height};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    SetTextColor(dc, RGB(0, 0, 0));
    SetBkMode(dc, TRANSPARENT);
    DrawTextW(dc, text.c_str(), -1, &all, DT_LEFT | DT_TOP | DT_NOPREFIX);
    GdiFlush();
    std::ostringstream out;
    out << "ok " << width << ' ' << height;
    const auto* pixels = static_cast<const unsigned char*>(bits);
    for (int y = 0; y < height; ++y) {
        std::string row;
        for (int x = 0; x < width; ++x) row += pixels[(y * width + x) * 4 + 1] < 128 ? '1' : '0';
        out << ' ' << row;
    }
    SelectObject(dc, oldFont);
    SelectObject(dc, oldBitmap);
    DeleteObject(font);
    DeleteObject(bitmap);
    DeleteDC(dc);
    return out.str();
}

std::string handle(const std::string& line) {
    std::istringstream in(line);
    std::string command;
    in >> command;
    if (command == "start") {
        std::string exe, workdir;
        in >> exe >> workdir;
        return start(hexDecode(exe), hexDecode(workdir));
    }
    if (command == "windows") return listWindows();
    if (command == "focus") return focus();
    if (command == "settext") {
        std::string hwnd, text;
        in >> hwnd >> text;
        const std::wstring wide = widen(hexDecode(text));
        DWORD_PTR result = 0;
        SendMessageTimeoutW(handleOf(hwnd), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(wide.c_str()),
                            SMTO_ABORTIFHUNG, 2000, &result);
        return "ok";
    }
    if (command == "post" || command == "send") {
        std::string hwnd;
        unsigned long long message = 0, wParam = 0;
        long long lParam = 0;
        in >> hwnd >> message >> wParam >> lParam;
        if (command == "post") {
            PostMessageW(handleOf(hwnd), static_cast<UINT>(message), wParam, lParam);
            return "ok";
        }
        DWORD_PTR result = 0;
        SendMessageTimeoutW(handleOf(hwnd), static_cast<UINT>(message), wParam, lParam,
                            SMTO_ABORTIFHUNG, 5000, &result);
        return "ok " + std::to_string(result);
    }
    if (command == "idle") {
        DWORD ms = 0;
        in >> ms;
        return WaitForInputIdle(program.hProcess, ms) == 0 ? "ok idle" : "ok busy";
    }
    if (command == "wait") {
        DWORD ms = 0;
        in >> ms;
        return waitExit(ms);
    }
    if (command == "memory") return memory();
    if (command == "glyphs") {
        std::string text;
        in >> text;
        return glyphs(widen(hexDecode(text)));
    }
    if (command == "kill") {
        TerminateProcess(program.hProcess, 99);
        WaitForSingleObject(program.hProcess, 5000);
        return "ok";
    }
    return "error unknown command " + command;
}

}  // namespace

int main() {
    std::string line;
    std::cout << "ready" << std::endl;
    while (std::getline(std::cin, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line == "quit") break;
        std::cout << handle(line) << std::endl;
    }
    return 0;
}
