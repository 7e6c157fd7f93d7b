/*
 * Turns pointer travel since the last mouse message into changes of the shared yaw and pitch while
 * a drag is active.
 */
#include "mouse_drag.h"

#include "app_globals.h"

namespace solimbra {

namespace {

bool dragActive = false;
int lastMouseX = 0;
int lastMouseY = 0;

}  // namespace

void onLeftButtonDown(HWND view, int x, int y) {
    SetCapture(view);
    dragActive = true;
    lastMouseX = x;
    lastMouseY = y;
}

void onMouseMove(int x, int y) {
    if (dragActive) {
        sceneYaw -= static_cast<double>(x - lastMouseX);
        scenePitch -= static_cast<double>(y - lastMouseY);
    }
    lastMouseX = x;
    lastMouseY = y;
}

void onLeftButtonUp() {
    // Cleared first, since ReleaseCapture sends WM_CAPTURECHANGED, which leads to onCaptureLost.
    dragActive = false;
    if (GetCapture() != nullptr) ReleaseCapture();
}

void onCaptureLost() { dragActive = false; }

}  // namespace solimbra
