/*
 * Decides before each frame whether it may draw, and remembers between frames whether the device
 * resources are currently released.
 */
#include "render/device_recovery.h"

namespace solimbra {

bool DeviceRecovery::beginFrame(DeviceRecoveryOps& ops) {
    switch (ops.testCooperativeLevel()) {
        case CooperativeLevel::Ready:
            // Ready again without our reset (another reset succeeded late): restore all the same.
            if (resourcesReleased_) {
                ops.restoreDeviceResources();
                resourcesReleased_ = false;
            }
            return true;
        case CooperativeLevel::Lost:
        case CooperativeLevel::Failed: return false;
        case CooperativeLevel::NeedsReset: break;
    }
    // After a failed reset the flag stays set, so the next attempt goes straight to the reset
    // without releasing a second time.
    if (!resourcesReleased_) {
        ops.releaseDeviceResources();
        resourcesReleased_ = true;
    }
    if (!ops.resetDevice()) return false;
    ops.restoreDeviceResources();
    resourcesReleased_ = false;
    return true;
}

}  // namespace solimbra
