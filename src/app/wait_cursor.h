#pragma once
// The hourglass while the program is busy and cannot answer.

#include <windows.h>

namespace solimbra {

// Shows the wait cursor for as long as it lives, then the cursor that was there before.
class WaitCursor {
public:
    WaitCursor() : previous_(SetCursor(LoadCursorA(nullptr, IDC_WAIT))) {}
    ~WaitCursor() { SetCursor(previous_); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    HCURSOR previous_;
};

}  // namespace solimbra
