#pragma once
// Keeping the Direct3D device usable across a lost device.
//
// A device is lost when the display is taken from the program (a locked workstation, a change of
// display mode, a full-screen program). While it is lost nothing can be drawn; once it can be
// reset, the resources that live in the device's own memory (here the overlay font) are released,
// the device is reset with its presentation parameters, and those resources and the render states
// are restored. Meshes and textures are in the managed pool and survive on their own.
//
// The loop asks `DeviceRecovery::beginFrame` before every frame; the device operations are behind
// an interface so that the sequence can be followed without a real device.

namespace solimbra {

enum class CooperativeLevel {
    Ready,       // the device draws
    Lost,        // lost and cannot be reset yet: wait
    NeedsReset,  // lost and can be reset now
    Failed,      // the driver failed; drawing is skipped, the test is repeated next frame
};

class DeviceRecoveryOps {
public:
    virtual ~DeviceRecoveryOps() = default;
    virtual CooperativeLevel testCooperativeLevel() = 0;
    // Releases what must not be alive during a reset (default-pool resources).
    virtual void releaseDeviceResources() = 0;
    // Resets the device; false when it could not be reset this time.
    virtual bool resetDevice() = 0;
    // Recreates what releaseDeviceResources released and sets the render states again.
    virtual void restoreDeviceResources() = 0;
};

class DeviceRecovery {
public:
    // Whether the coming frame may draw. Resets the device when it can be reset, releasing the
    // device resources once before and restoring them once after a successful reset.
    bool beginFrame(DeviceRecoveryOps& ops);

private:
    bool resourcesReleased_ = false;
};

}  // namespace solimbra
