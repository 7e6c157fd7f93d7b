#pragma once
// The Direct3D 9 device that everything is drawn on, made once on the main window.
//
// Windowed, one back buffer of the window's client size at creation with a 16-bit depth buffer,
// presented without waiting for the vertical retrace; vertices are processed in software. The
// back buffer keeps its size when the window is resized: the picture is stretched.

#include <d3d9.h>

#include "render/device_recovery.h"

namespace solimbra {

extern IDirect3DDevice9* device;  // null until createDevice succeeds

enum class DeviceCreation { Created, NoDirect3D, NoDevice };

DeviceCreation createDevice(HWND window);

// The device's cooperative level, for DeviceRecovery.
CooperativeLevel deviceCooperativeLevel();
// Resets the device with the parameters it was created with.
bool resetDevice();

}  // namespace solimbra
