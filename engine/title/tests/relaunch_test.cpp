/*
 * Checks how the notification pump turns system events and launch modes into a title relaunch, and
 * how the next instance reads the launch record back. The fixture builds a fresh dispatcher,
 * region settings and pump for each test, and a handler stores launch data in launches_ instead of
 * restarting anything. Tests drive the pump by setting its words directly and calling
 * PumpSystemNotifications or RelaunchTitle step by step. The last test covers the per-frame
 * callback, which works on global words.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/game_root.h"
#include "engine/heap_object.h"
#include "engine/launch_data.h"
#include "engine/region_data.h"
#include "engine/region_settings.h"
#include "engine/title/frame_callback.h"
#include "engine/title/game_root_boot.h"
#include "engine/title/notification_pump.h"
#include "engine/title/relaunch.h"
#include "engine/title/tests/title_test_support.h"
#include "runtime/xapi/kernel_object.h"
#include "runtime/xapi/xam_loader.h"
#include "runtime/xapi/xmisc.h"
#include "runtime/xapi/xnotify.h"

namespace {

class RelaunchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FreshDispatcher();
    CreateCoreSingletons();
    CreateRegionSettings();
    zorn::xapi::ResetLoaderForTests();
    zorn::xapi::ResetMiscForTests();
    // Each launch adds one entry, so the size of launches_ tells whether and how often the title
    // was relaunched.
    zorn::xapi::SetRelaunchHandler([this](std::vector<uint8_t> data) { launches_.push_back(std::move(data)); });
    ResetLaunchRecord(GetLaunchRecord());
    pump_ = NewHeapObject<SystemNotificationPump>();
    gSystemNotificationPump = pump_;
  }
  void TearDown() override {
    DestroyEventDispatcher();  // deletes the pump with the phase handlers
    EXPECT_EQ(gSystemNotificationPump, nullptr);
    DestroyRegionSettings();
    DestroyGameRoot();
    zorn::xapi::ResetLoaderForTests();
  }
  SystemNotificationPump* pump_ = nullptr;
  std::vector<std::vector<uint8_t>> launches_;
};

TEST_F(RelaunchTest, PumpFollowsTheSystemInterfaceNotification) {
  zorn::xapi::PostNotification(XN_SYS_UI, 1);
  PumpSystemNotifications(pump_);
  EXPECT_EQ(pump_->systemInterfaceFlag, 1u);
  PumpSystemNotifications(pump_);  // nothing new: the flag keeps its value
  EXPECT_EQ(pump_->systemInterfaceFlag, 1u);
  zorn::xapi::PostNotification(XN_SYS_UI, 0);
  PumpSystemNotifications(pump_);
  EXPECT_EQ(pump_->systemInterfaceFlag, 0u);
  EXPECT_EQ(pump_->relaunchRequest, 0u);  // nothing asked for a relaunch
}

// Both bits are set and both are cleared before the second pump, so this shows that the request is
// held and then let through, not what either bit does alone.
TEST_F(RelaunchTest, SuppressBitsHoldTheRequestUntilCleared) {
  GetGameRootPart()->relaunchModeWord = 1;
  SetWordBit(&pump_->suppress, 1);
  SetWordBit(&pump_->suppress, 2);
  PumpSystemNotifications(pump_);
  EXPECT_EQ(pump_->relaunchRequest, 0u);
  ClearWordBit(&pump_->suppress, 1);
  ClearWordBit(&pump_->suppress, 2);
  PumpSystemNotifications(pump_);
  EXPECT_EQ(pump_->relaunchRequest, 1u);
  EXPECT_EQ(pump_->alertFlag, 0u);
}

TEST_F(RelaunchTest, RelaunchWaitsForTheInterfaceAndActsOnTheThirdCall) {
  pump_->relaunchRequest = 1;
  pump_->systemInterfaceFlag = 1;
  // Five calls are more than the three a launch needs, so calls made while the interface is up do
  // not count towards it.
  for (int i = 0; i < 5; ++i) RelaunchTitle(pump_);
  EXPECT_TRUE(launches_.empty());
  pump_->systemInterfaceFlag = 0;
  RelaunchTitle(pump_);
  RelaunchTitle(pump_);
  EXPECT_TRUE(launches_.empty());
  RelaunchTitle(pump_);
  ASSERT_EQ(launches_.size(), 1u);
  EXPECT_EQ(zorn::xapi::LastLaunchedImage(), kRegionImagePath);
  // The next instance reads a kind-1 record for the active user.
  ASSERT_EQ(launches_[0].size(), kLaunchRecordBytes);
  LaunchRecordBytes bytes;
  std::copy(launches_[0].begin(), launches_[0].end(), bytes.begin());
  const LaunchRecord record = DecodeLaunchRecord(bytes);
  EXPECT_EQ(record.kind, static_cast<uint32_t>(kLaunchKindUser));
  EXPECT_EQ(record.wordA, 1u);
  EXPECT_EQ(record.wordB, 0u);
  EXPECT_EQ(record.wordC, 1u);
  const auto messages = zorn::xapi::RecordedMessages();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].component, kRelaunchMessageComponent);
  EXPECT_EQ(messages[0].message, kRelaunchMessage);
}

TEST_F(RelaunchTest, LaunchModesAndTheAlertKind) {
  pump_->relaunchRequest = 1;
  pump_->alertFlag = 1;
  pump_->launchMode = 5;  // writes the data, launches nothing
  for (int i = 0; i < 3; ++i) RelaunchTitle(pump_);
  EXPECT_TRUE(launches_.empty());
  const auto pending = zorn::xapi::PendingLaunchData();
  ASSERT_EQ(pending.size(), kLaunchRecordBytes);
  EXPECT_EQ(pending[3], static_cast<uint8_t>(kLaunchKindAlert));
  pump_->launchMode = 1;  // the fixed image first
  // One call is enough here, since the three above already used up the wait.
  RelaunchTitle(pump_);
  EXPECT_EQ(zorn::xapi::LaunchTitleCount(), 2);
}

TEST_F(RelaunchTest, RelaunchedInstanceReadsTheRecordBack) {
  pump_->relaunchRequest = 1;
  for (int i = 0; i < 3; ++i) RelaunchTitle(pump_);
  ASSERT_EQ(launches_.size(), 1u);
  zorn::xapi::SetInitialLaunchData(launches_[0]);
  // Cleared first, so the later check for 1 cannot pass on a leftover value.
  LaunchFlag = 0;
  ReadLaunchData();
  EXPECT_EQ(GetLaunchRecord()->kind, static_cast<uint32_t>(kLaunchKindUser));
  auto* second = NewHeapObject<SystemNotificationPump>();  // a kind-1 start sets the launch flag
  EXPECT_EQ(LaunchFlag.load(), 1u);
  DeleteSystemNotificationPump(second, 1);
}

TEST_F(RelaunchTest, FrameCallbackLatchesFlipsAndEnablesMotion) {
  // A pending value of -1 means nothing to take, so the active value stays 5. A pending 0 is a
  // real value: it replaces the 5 and the pending word returns to -1. The parity bit flips on both
  // calls and so ends where it began.
  PendingManagerValue = -1;
  ActiveManagerValue = 5;
  const uint32_t parity = FrameParityWord;
  FrameCallback(0);
  EXPECT_EQ(ActiveManagerValue, 5);
  EXPECT_EQ(FrameParityWord, parity ^ 1u);
  PendingManagerValue = 0;
  FrameCallback(0);
  EXPECT_EQ(ActiveManagerValue, 0);
  EXPECT_EQ(PendingManagerValue, -1);
  EXPECT_EQ(FrameParityWord, parity);

  // Starts at 7, neither of the two results, so a callback that wrote nothing would fail the
  // check.
  uint32_t enable = 7;
  uint32_t pending = 1;
  MotionWords = MotionEnableWords{&enable, &pending};
  FrameCallback(0);
  EXPECT_EQ(enable, 0u);  // requests pending, no manager value: busy
  ActiveManagerValue = 3;
  FrameCallback(0);
  EXPECT_EQ(enable, 1u);
  // The words point at locals of this test and must be cleared before it returns, or a later frame
  // callback would write through dangling pointers.
  MotionWords = MotionEnableWords{nullptr, nullptr};
  ActiveManagerValue = 0;
}

}  // namespace
