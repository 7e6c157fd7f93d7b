#pragma once
// The start-up sequence that builds the whole scene once the main window is shown.

namespace solimbra {

// Device, Options window and its controls, overlay font, primitive meshes, object A and object B
// with their textures, and the camera. When Direct3D, the device, the font or a primitive mesh
// cannot be made, tells the user and returns false: the program then ends with
// kStartupFailedExitCode.
bool initApplication();

}  // namespace solimbra
