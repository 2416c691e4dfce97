// The flow gate over the real in-game flow: the flow's interrupt overlay
// opened, stepped and closed, its hold words saved and given back, and the
// online front end's hand-off word that keeps the gate shut.
#include "match/arena/bout/flow_gate.h"

#include <gtest/gtest.h>

#include "engine/core/heap_object.h"
#include "match/arena/bout/bout_data.h"
#include "match/arena/tests/arena_test_support.h"
#include "match/steps/in_game_flow_port.h"
#include "online/front_end_state.h"
#include "render/display_timing.h"
#include "runtime/xapi/xdevice.h"
#include "runtime/xapi/xnotify.h"
#include "screens/ingame/in_game_flow_data.h"
#include "screens/ingame/in_game_flow_provider.h"
#include "screens/ingame/in_game_flow_task.h"
#include "screens/ingame_screens/menus/flow_message_menu.h"

namespace {

using arena_test::ArenaTest;

int32_t gSession = -1;

class CountingGate : public FlowGate {
 public:
  void FlowGateNotify(int32_t value, const void*) override {
    ++notified;
    lastValue = value;
  }
  int notified = 0;
  int32_t lastValue = 0;
};

class FlowGateTest : public ArenaTest {
 protected:
  FlowGateTest() {
    // The steps reach the real flow through its port, as in the game.
    SetInGameFlowPort(InGameFlowProvider());
    gSession = -1;
    savedRate_ = gDisplayTiming.frameRate;
    gDisplayTiming.frameRate = 60;
    gFlowGatePorts.onlineSessionState = [] { return gSession; };
    flow_ = CreateInGameFlowTask();
  }
  ~FlowGateTest() override {
    if (flow_ != nullptr) DeleteInGameFlowTask(flow_, 1);
    InGameFlowHolder = nullptr;
    CloseFlowListener();
    gFrontEndState = nullptr;
    gFlowGatePorts = FlowGatePorts{};
    gDisplayTiming.frameRate = savedRate_;
    SetInGameFlowPort(nullptr);
  }
  uint32_t savedRate_;
  InGameFlowTask* flow_ = nullptr;
};

TEST_F(FlowGateTest, ANewGateAndItsHandlers) {
  CountingGate gate;
  EXPECT_EQ(gate.mode, 6);
  EXPECT_EQ(gate.counter, 0);
  EXPECT_EQ(gate.minusOneWord, -1);
  EXPECT_EQ(static_cast<SceneHandlerFramePart&>(gate).group, 0);
  EXPECT_EQ(static_cast<SceneHandlerJobPart&>(gate).group, 49);
  gFlowGatePorts.arenaManagerModeWord = [] { return 5; };
  CountingGate five;
  EXPECT_EQ(static_cast<SceneHandlerJobPart&>(five).group, 48);
}

TEST_F(FlowGateTest, OpeningShowsTheFlowsOverlayAndKeepsTheHoldWordsOfTheFirst) {
  ASSERT_NE(flow_, nullptr);
  CountingGate gate;
  flow_->holdWordA = 3;
  flow_->holdWordB = 5;
  const int32_t stateBefore = flow_->stateCode;
  EXPECT_EQ(FlowGateOpen(&gate, 4, 7), 1);
  // The flow's interrupt overlay of that kind is up.
  ASSERT_NE(flow_->interruptOverlay, nullptr);
  EXPECT_EQ(flow_->overlayKind, 4);
  EXPECT_EQ(flow_->overlayArgument, 7u);
  EXPECT_EQ(flow_->stateCode, kFlowOverlay);
  EXPECT_EQ(flow_->holdWordA, 1u);
  EXPECT_EQ(gate.savedHoldA, 3u);
  EXPECT_EQ(FlowGateOpen(&gate, 4, 7), 1);  // the overlay is up: saved words kept
  EXPECT_EQ(gate.savedHoldA, 3u);
  EXPECT_EQ(gate.savedHoldB, 5u);
  // Mode 4 closes itself once and gives the words back.
  FlowGateStep(&gate);
  EXPECT_EQ(flow_->interruptOverlay, nullptr);
  EXPECT_EQ(flow_->overlayKind, kOverlayNone);
  EXPECT_EQ(flow_->stateCode, stateBefore);
  EXPECT_EQ(gate.mode, 6);
  EXPECT_EQ(flow_->holdWordA, 3u);
  EXPECT_EQ(flow_->holdWordB, 5u);
  flow_->holdWordA = 9;
  FlowGateStep(&gate);  // nothing more to close or give back
  EXPECT_EQ(flow_->holdWordA, 9u);
}

TEST_F(FlowGateTest, TheSessionInStateSixNotifiesOnceAfterThreeSecondsThenStepsTheOverlay) {
  ASSERT_NE(flow_, nullptr);
  CountingGate gate;
  FlowGateOpen(&gate, 4, 0);
  FlowMessageMenu* overlay = flow_->interruptOverlay;
  ASSERT_NE(overlay, nullptr);
  gSession = 6;
  for (int i = 0; i < 179; ++i) FlowGateStep(&gate);
  // Each step of the overlay moves its opening progress by a tenth.
  EXPECT_EQ(gate.notified, 0);
  EXPECT_EQ(overlay->opacity, 0.0f);
  FlowGateStep(&gate);
  EXPECT_EQ(gate.notified, 1);
  EXPECT_EQ(gate.lastValue, 4);
  EXPECT_FLOAT_EQ(overlay->opacity, 0.1f);
  for (int i = 0; i < 5; ++i) FlowGateStep(&gate);
  EXPECT_EQ(gate.notified, 1);
  EXPECT_FLOAT_EQ(overlay->opacity, 0.6f);
  gSession = 5;  // leaving the state resets the count (and closes the mode-4 overlay)
  FlowGateStep(&gate);
  EXPECT_EQ(gate.counter, 0);
  EXPECT_EQ(flow_->interruptOverlay, nullptr);
}

TEST_F(FlowGateTest, NothingOpensWithoutTheFlowOrWhileTheFrontEndHolds) {
  CountingGate gate;
  GameRoot root{};
  gGameRoot = &root;
  root.lastPart.sharedFrameMode = 2;
  FrontEndState frontEnd{1};  // a hand-off waits
  gFrontEndState = &frontEnd;
  EXPECT_EQ(FlowGateOpen(&gate, 4, 0), 0);
  EXPECT_EQ(flow_->interruptOverlay, nullptr);
  EXPECT_EQ(FlowGateRootWord(&gate), 0);
  frontEnd.handoffPending = 0;
  flow_->busyWord = 1;
  EXPECT_EQ(FlowGateRootWord(&gate), 2);
  EXPECT_EQ(FlowTaskExists(&gate), 1);
  DeleteInGameFlowTask(flow_, 1);
  flow_ = nullptr;
  InGameFlowHolder = nullptr;
  EXPECT_EQ(FlowGateOpen(&gate, 4, 0), 0);
  EXPECT_EQ(FlowTaskExists(&gate), 0);
  EXPECT_EQ(FlowGateRootWord(&gate), 0);
  gGameRoot = nullptr;
}

// The arena scene's gate: a storage device pulled out during the fight, with
// no device left for the saves, puts the storage overlay over the fight;
// the same notification with a device still there, or outside the fight,
// opens nothing.
class ArenaGateTest : public FlowGateTest {
 protected:
  ArenaGateTest() { zorn::xapi::ResetStorageDevices(); }
  ~ArenaGateTest() override {
    ReleaseArenaFlowGate();
    zorn::xapi::ResetStorageDevices();
  }
  static void PullTheHardDrive() {
    zorn::xapi::SetStorageDevicePresent(zorn::xapi::kDefaultStorageDeviceId, false);
    zorn::xapi::PostNotification(XN_SYS_STORAGEDEVICESCHANGED, 0);
  }
};

TEST_F(ArenaGateTest, TheStorageDeviceRemovedDuringTheFightOpensTheStorageOverlay) {
  ASSERT_NE(flow_, nullptr);
  CreateArenaFlowGate();
  ASSERT_NE(gArenaFlowGate, nullptr);
  flow_->stateCode = kFlowFight;
  gArenaFlowGate->FrameStep();
  EXPECT_EQ(flow_->interruptOverlay, nullptr);
  PullTheHardDrive();
  gArenaFlowGate->FrameStep();
  ASSERT_NE(flow_->interruptOverlay, nullptr);
  EXPECT_EQ(flow_->overlayKind, bout_data::kStorageRemovedOverlayKind);
  EXPECT_EQ(flow_->stateCode, kFlowOverlay);
  EXPECT_EQ(flow_->interruptOverlay->textId,
            int32_t(kOverlayStyleTable[bout_data::kStorageRemovedOverlayKind]));
  EXPECT_EQ(gArenaFlowGate->mode, bout_data::kStorageRemovedOverlayKind);
  // Not the self-closing kind: the next steps leave it up.
  gArenaFlowGate->FrameStep();
  EXPECT_NE(flow_->interruptOverlay, nullptr);
  EXPECT_EQ(flow_->stateCode, kFlowOverlay);
}

TEST_F(ArenaGateTest, ADeviceLeftOrNoFightOpensNothing) {
  ASSERT_NE(flow_, nullptr);
  zorn::xapi::AddStorageDevice(2, "Memory Unit", 64ull << 20);
  CreateArenaFlowGate();
  ASSERT_NE(gArenaFlowGate, nullptr);
  flow_->stateCode = kFlowFight;
  PullTheHardDrive();  // the memory unit is still there
  gArenaFlowGate->FrameStep();
  EXPECT_EQ(flow_->interruptOverlay, nullptr);
  zorn::xapi::SetStorageDevicePresent(2, false);
  flow_->stateCode = kFlowPause;
  zorn::xapi::PostNotification(XN_SYS_STORAGEDEVICESCHANGED, 0);
  gArenaFlowGate->FrameStep();
  EXPECT_EQ(flow_->interruptOverlay, nullptr);
  EXPECT_EQ(flow_->stateCode, kFlowPause);
}

TEST_F(ArenaGateTest, TheReleaseDeletesTheGateAndItsListener) {
  CreateArenaFlowGate();
  FlowGate* first = gArenaFlowGate;
  ASSERT_NE(first, nullptr);
  CreateArenaFlowGate();  // once a bout
  EXPECT_EQ(gArenaFlowGate, first);
  ReleaseArenaFlowGate();
  EXPECT_EQ(gArenaFlowGate, nullptr);
  ReleaseArenaFlowGate();  // nothing left to release
  EXPECT_EQ(gArenaFlowGate, nullptr);
}

}  // namespace
