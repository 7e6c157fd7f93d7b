#pragma once
// Turning the scene by dragging in the view with the left mouse button.
//
// One pixel of travel is one degree: dragging right decreases the yaw, dragging down decreases the
// pitch; the angles are not wrapped. The view takes the mouse capture while the button is down, so
// a drag that leaves the view keeps turning the scene and a release anywhere ends it. Pointer
// coordinates are signed: left of or above the view they are negative.

#include <windows.h>

namespace solimbra {

void onLeftButtonDown(HWND view, int x, int y);
void onMouseMove(int x, int y);
void onLeftButtonUp();
// The capture went to another window (or was released): the drag ends.
void onCaptureLost();

}  // namespace solimbra
