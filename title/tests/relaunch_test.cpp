/*
 * Checks the path a title takes when it restarts itself, from a system notification to the launch
 * data that the next instance reads. The fixture makes a notification pump on a fresh dispatcher
 * and catches relaunches in a handler, so a launch returns to the test and leaves its bytes to
 * inspect. PumpSystemNotifications turns notifications and the game root's mode word into the
 * pump's flags, and RelaunchTitle acts on those flags over several calls. Further tests cover the
 * frame callback, the front end's hand-off word, and the picture kept on the display across the
 * restart.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/heap_object.h"
#include "engine/game_root.h"
#include "engine/launch_data.h"
#include "engine/region_data.h"
#include "engine/region_settings.h"
#include "online/front_end_state.h"
#include "runtime/xapi/kernel_object.h"
#include "runtime/xapi/xam_loader.h"
#include "runtime/xapi/xconfig.h"
#include "runtime/xapi/xmisc.h"
#include "runtime/xapi/xnotify.h"
#include "sdk/d3d/recording_device.h"
#include "title/frame_callback.h"
#include "title/game_root_boot.h"
#include "title/notification_pump.h"
#include "title/tests/title_test_support.h"
#include "title/title_data.h"
#include "title/title_relaunch.h"

namespace {

class RelaunchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FreshDispatcher();
    CreateCoreSingletons();
    CreateRegionSettings();
    zorn::xapi::ResetLoaderForTests();
    zorn::xapi::ResetMiscForTests();
    // The handler captures this fixture, so it must not run after the fixture is gone.
    zorn::xapi::SetRelaunchHandler(
        [this](std::vector<uint8_t> data) { launches_.push_back(std::move(data)); });
    // Comes before the pump is made, because a pump created over a kind-1 record sets LaunchFlag.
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
  // Not owned here: the dispatcher deletes it in TearDown.
  SystemNotificationPump* pump_ = nullptr;
  // The launch data handed to the handler, one entry per relaunch, in order.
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

TEST_F(RelaunchTest, SuppressBitsHoldTheRequestUntilCleared) {
  // This mode word makes the pump raise relaunchRequest once no suppress bit holds it back.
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
  // Five calls are more than the three a launch needs, so this shows that calls made while the
  // system interface is up do not count towards it.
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
  // The size check above keeps this copy inside the fixed-size byte record.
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
  // Three calls reach the acting one; mode 5 then stops after storing the record.
  for (int i = 0; i < 3; ++i) RelaunchTitle(pump_);
  EXPECT_TRUE(launches_.empty());
  const auto pending = zorn::xapi::PendingLaunchData();
  ASSERT_EQ(pending.size(), kLaunchRecordBytes);
  // The kind is a 32-bit word stored high byte first at the start of the record, so its low byte
  // is byte 3.
  EXPECT_EQ(pending[3], static_cast<uint8_t>(kLaunchKindAlert));
  pump_->launchMode = 1;  // the fixed image first
  // One call is enough now, as the three above have already used up the wait. It counts two
  // launches because the first one returns here instead of ending the title.
  RelaunchTitle(pump_);
  EXPECT_EQ(zorn::xapi::LaunchTitleCount(), 2);
}

TEST_F(RelaunchTest, RelaunchedInstanceReadsTheRecordBack) {
  pump_->relaunchRequest = 1;
  for (int i = 0; i < 3; ++i) RelaunchTitle(pump_);
  ASSERT_EQ(launches_.size(), 1u);
  zorn::xapi::SetInitialLaunchData(launches_[0]);
  // Cleared so that the 1 expected below can only come from what follows.
  LaunchFlag = 0;
  ReadLaunchData();
  EXPECT_EQ(GetLaunchRecord()->kind, static_cast<uint32_t>(kLaunchKindUser));
  auto* second = NewHeapObject<SystemNotificationPump>();  // a kind-1 start sets the launch flag
  EXPECT_EQ(LaunchFlag.load(), 1u);
  DeleteSystemNotificationPump(second, 1);
}

TEST_F(RelaunchTest, FrameCallbackLatchesFlipsAndEnablesMotion) {
  // -1 means no value is waiting, so the first callback must leave the active 5 alone.
  PendingManagerValue = -1;
  ActiveManagerValue = 5;
  const uint32_t parity = FrameParityWord;
  FrameCallback(0);
  EXPECT_EQ(ActiveManagerValue, 5);
  EXPECT_EQ(FrameParityWord, parity ^ 1u);
  // Zero is a real value, not an empty one: it is latched, and the pending word goes back to -1.
  // This second call also flips the parity bit back to where it began.
  PendingManagerValue = 0;
  FrameCallback(0);
  EXPECT_EQ(ActiveManagerValue, 0);
  EXPECT_EQ(PendingManagerValue, -1);
  EXPECT_EQ(FrameParityWord, parity);

  // Starts at 7, neither of the two values the callback writes, so a callback that wrote nothing
  // would fail the check.
  uint32_t enable = 7;
  uint32_t pending = 1;
  MotionWords = MotionEnableWords{&enable, &pending};
  FrameCallback(0);
  EXPECT_EQ(enable, 0u);  // requests pending, no manager value: busy
  ActiveManagerValue = 3;
  FrameCallback(0);
  EXPECT_EQ(enable, 1u);
  // The words point at this test's locals, so they are detached before those go out of scope.
  MotionWords = MotionEnableWords{nullptr, nullptr};
  ActiveManagerValue = 0;
}

TEST_F(RelaunchTest, FrontEndWordForwardersReachTheOnlineState) {
  gFrontEndState = nullptr;
  EXPECT_EQ(ReadFrontEndStateWordA(), 0u);
  ClearFrontEndStateWordA();  // no state object: nothing to clear
  FrontEndState state{1};
  gFrontEndState = &state;
  EXPECT_EQ(ReadFrontEndStateWordA(), 1u);
  ClearFrontEndStateWordA();
  EXPECT_EQ(state.handoffPending, 0u);
  EXPECT_EQ(ReadFrontEndStateWordA(), 0u);
  gFrontEndState = nullptr;
}

// A pending online hand-off wins over the alert.
TEST_F(RelaunchTest, APendingOnlineHandoffGivesTheOnlineKindEvenWithAnAlert) {
  FrontEndState state{1};
  gFrontEndState = &state;
  pump_->relaunchRequest = 1;
  pump_->alertFlag = 1;
  for (int i = 0; i < 3; ++i) RelaunchTitle(pump_);
  // Cleared before the assertions: a failing ASSERT leaves the test at once, and the global would
  // keep pointing at a dead local.
  gFrontEndState = nullptr;
  ASSERT_EQ(launches_.size(), 1u);
  LaunchRecordBytes bytes;
  ASSERT_EQ(launches_[0].size(), bytes.size());
  std::copy(launches_[0].begin(), launches_[0].end(), bytes.begin());
  EXPECT_EQ(DecodeLaunchRecord(bytes).kind, static_cast<uint32_t>(kLaunchKindOnline));
}

TEST_F(RelaunchTest, ThePictureIsCopiedAndPersistedWithTheDisplayRecord) {
  auto sink = std::make_shared<d3d::MemoryTraceSink>();
  d3d::RecordingDevice device(sink);
  ASSERT_EQ(KeepPictureForRelaunch(&device, 1280, 720), 1u);
  // The persist call is expected to carry the display mode's size beside the picture's own 1280 by
  // 720.
  XVIDEO_MODE mode;
  XGetVideoMode(&mode);
  const auto calls = sink->Snapshot();
  ASSERT_EQ(calls.size(), 4u);
  EXPECT_EQ(calls[0].op, d3d::Op::CreateTexture);
  EXPECT_EQ(calls[0].Arg(0), 1280u);
  EXPECT_EQ(calls[0].Arg(1), 720u);
  EXPECT_EQ(calls[0].Arg(2), 1u);
  EXPECT_EQ(calls[0].Arg(4), kRelaunchPictureFormat);
  const uint64_t picture = calls[0].Arg(8);
  EXPECT_EQ(calls[1].op, d3d::Op::CopyFrontBuffer);
  EXPECT_EQ(calls[1].Arg(0), picture);
  EXPECT_EQ(calls[1].FloatAt(1), kRelaunchFrontBufferConstant);
  EXPECT_EQ(calls[2].op, d3d::Op::PersistDisplay);
  EXPECT_EQ(calls[2].args,
            (std::vector<uint64_t>{picture, 0, 0, 1280, 720, mode.dwDisplayWidth, mode.dwDisplayHeight, 0}));
  EXPECT_EQ(calls[3].op, d3d::Op::Release);
  // The function's own reference is released by now, yet the device still names the picture as the
  // persisted one.
  EXPECT_EQ(d3d::PtrArg(device.PersistedTexture()), picture);
}

// A display too large for every heap: the relaunch goes on without it.
TEST_F(RelaunchTest, NoHeapWithRoomKeepsNoPicture) {
  auto sink = std::make_shared<d3d::MemoryTraceSink>();
  d3d::RecordingDevice device(sink);
  // About 2^40 pixels, more than a 32-bit byte count can express. The empty trace shows that room
  // is checked before any device call.
  EXPECT_EQ(KeepPictureForRelaunch(&device, 0xFFFFFu, 0xFFFFFu), 0u);
  EXPECT_EQ(sink->Size(), 0u);
  EXPECT_EQ(device.PersistedTexture(), nullptr);
  EXPECT_EQ(KeepPictureForRelaunch(nullptr, 1280, 720), 0u);
}

}  // namespace
