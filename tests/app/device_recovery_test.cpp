/*
 * Checks how DeviceRecovery reacts, frame by frame, to a device that is lost, reset or failing.
 * Each test scripts the levels and reset results a fake device reports, then calls beginFrame once
 * for each frame. The return value tells whether the frame may be drawn, and the recorded calls
 * show which recovery steps ran and in what order. One DeviceRecovery object serves all frames of
 * a test, since what it remembers between them is part of what is checked.
 */
#include "render/device_recovery.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

namespace solimbra {
namespace {

// A device whose cooperative levels and reset outcomes follow a script, recording every call.
class ScriptedDevice final : public DeviceRecoveryOps {
public:
    // Used up one for each query; once empty, the device reports Ready.
    std::deque<CooperativeLevel> levels;
    // Used up one for each reset; once empty, resets succeed.
    std::deque<bool> resets;
    // Holds release, reset and restore only. Level queries leave no entry, so an empty list means
    // the device was asked but not touched.
    std::vector<std::string> calls;

    CooperativeLevel testCooperativeLevel() override {
        CooperativeLevel level = levels.empty() ? CooperativeLevel::Ready : levels.front();
        if (!levels.empty()) levels.pop_front();
        return level;
    }
    void releaseDeviceResources() override { calls.push_back("release"); }
    bool resetDevice() override {
        calls.push_back("reset");
        // The empty check must come first, because front() on an empty deque is undefined.
        bool ok = resets.empty() || resets.front();
        if (!resets.empty()) resets.pop_front();
        return ok;
    }
    void restoreDeviceResources() override { calls.push_back("restore"); }
};

TEST(DeviceRecovery, DrawsWhileTheDeviceIsReady) {
    ScriptedDevice device;
    DeviceRecovery recovery;
    EXPECT_TRUE(recovery.beginFrame(device));
    EXPECT_TRUE(device.calls.empty());
}

// The third frame runs the whole recovery and may already be drawn. The fourth finds the device
// ready and must not restore again, so the count stays at 3.
TEST(DeviceRecovery, WaitsWhileLostThenResetsAndRestoresOnce) {
    ScriptedDevice device;
    device.levels = {CooperativeLevel::Lost, CooperativeLevel::Lost, CooperativeLevel::NeedsReset,
                     CooperativeLevel::Ready};
    DeviceRecovery recovery;
    EXPECT_FALSE(recovery.beginFrame(device));
    EXPECT_FALSE(recovery.beginFrame(device));
    EXPECT_TRUE(device.calls.empty()) << "nothing is touched while the device cannot be reset";
    EXPECT_TRUE(recovery.beginFrame(device));
    EXPECT_EQ(device.calls, (std::vector<std::string>{"release", "reset", "restore"}));
    EXPECT_TRUE(recovery.beginFrame(device));
    EXPECT_EQ(device.calls.size(), 3u);
}

// The first frame releases but its reset fails, and the second finds the device lost. The third
// must reset without another release, so the released state has to be remembered across frames.
TEST(DeviceRecovery, AFailedResetIsRetriedWithoutReleasingTwice) {
    ScriptedDevice device;
    device.levels = {CooperativeLevel::NeedsReset, CooperativeLevel::Lost,
                     CooperativeLevel::NeedsReset};
    device.resets = {false, true};
    DeviceRecovery recovery;
    EXPECT_FALSE(recovery.beginFrame(device));
    EXPECT_FALSE(recovery.beginFrame(device));
    EXPECT_TRUE(recovery.beginFrame(device));
    EXPECT_EQ(device.calls, (std::vector<std::string>{"release", "reset", "reset", "restore"}));
}

// After the failed reset the device reports Ready by itself. The resources released in the first
// frame are still owed, so the second frame restores them without another reset.
TEST(DeviceRecovery, ResourcesComeBackWhenTheDeviceRecoversOnItsOwn) {
    ScriptedDevice device;
    device.levels = {CooperativeLevel::NeedsReset, CooperativeLevel::Ready};
    device.resets = {false};
    DeviceRecovery recovery;
    EXPECT_FALSE(recovery.beginFrame(device));
    EXPECT_TRUE(recovery.beginFrame(device));
    EXPECT_EQ(device.calls, (std::vector<std::string>{"release", "reset", "restore"}));
}

// A failure costs just this frame: nothing is released or reset, and the next frame, with the
// script used up, draws.
TEST(DeviceRecovery, ADriverFailureSkipsTheFrame) {
    ScriptedDevice device;
    device.levels = {CooperativeLevel::Failed};
    DeviceRecovery recovery;
    EXPECT_FALSE(recovery.beginFrame(device));
    EXPECT_TRUE(recovery.beginFrame(device));
    EXPECT_TRUE(device.calls.empty());
}

}  // namespace
}  // namespace solimbra
