/*
 * Drives the flow gate against a fake flow whose ports count how often the overlay is opened,
 * stepped and closed. The fixture installs the ports, the flow words and a fixed frame rate, and
 * takes them away again afterwards. The tests then open and step a gate and read the results from
 * three places: the gate's own fields, the flow's hold words and the shared trace. The order of
 * calls matters, since a step acts on what the open before it left behind, and the waiting time is
 * counted in steps.
 */
#include "match/arena/bout/flow_gate.h"

#include <gtest/gtest.h>

#include "match/arena/tests/arena_test_support.h"
#include "render/display_timing.h"

namespace {

using arena_test::ArenaTest;

struct GateTrace {
  int opened = 0, stepped = 0, closed = 0;
  int32_t session = -1;
};
// The port lambdas capture nothing, so they count here. The constructor resets it for each test.
GateTrace gGate;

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
    gGate = GateTrace{};
    savedRate_ = gDisplayTiming.frameRate;
    // With 60 frames a second, the three seconds of the session test are 3 * 60 = 180 steps.
    gDisplayTiming.frameRate = 60;
    gFlowGatePorts.openFlowOverlayScreen = [](InGameFlowGateWords* f, int32_t, int32_t) {
      ++gGate.opened;
      // The address serves as a non-null mark that an overlay is up.
      f->overlay = &gGate;
    };
    gFlowGatePorts.stepFlowOverlay = [](InGameFlowGateWords*) { ++gGate.stepped; };
    gFlowGatePorts.closeFlowOverlay = [](InGameFlowGateWords* f) {
      ++gGate.closed;
      f->overlay = nullptr;
    };
    gFlowGatePorts.onlineSessionState = [] { return gGate.session; };
    gInGameFlowTask = &flow_;
  }
  ~FlowGateTest() override {
    gInGameFlowTask = nullptr;
    gFlowGatePorts = FlowGatePorts{};
    gDisplayTiming.frameRate = savedRate_;
  }
  uint32_t savedRate_;
  InGameFlowGateWords flow_;
};

TEST_F(FlowGateTest, ANewGateAndItsHandlers) {
  CountingGate gate;
  EXPECT_EQ(gate.mode, 6);
  EXPECT_EQ(gate.counter, 0);
  EXPECT_EQ(gate.minusOneWord, -1);
  EXPECT_EQ(static_cast<SceneHandlerFramePart&>(gate).group, 0);
  EXPECT_EQ(static_cast<SceneHandlerJobPart&>(gate).group, 49);
  // Set before the second gate is made, because the group is already expected to differ right
  // after construction.
  gFlowGatePorts.arenaManagerModeWord = [] { return 5; };
  CountingGate five;
  EXPECT_EQ(static_cast<SceneHandlerJobPart&>(five).group, 48);
}

TEST_F(FlowGateTest, OpeningKeepsTheHoldWordsOfTheFirstOverlay) {
  CountingGate gate;
  flow_.holdWordA = 3;
  flow_.holdWordB = 5;
  EXPECT_EQ(FlowGateOpen(&gate, 4, 0), 1);
  EXPECT_EQ(flow_.holdWordA, 1u);
  EXPECT_EQ(gate.savedHoldA, 3u);
  // By now the flow's words are 1. Saving them again would lose the 3 and 5 that have to be given
  // back.
  EXPECT_EQ(FlowGateOpen(&gate, 4, 0), 1);  // the overlay is up: saved words kept
  EXPECT_EQ(gate.savedHoldA, 3u);
  EXPECT_EQ(gate.savedHoldB, 5u);
  // Mode 4 closes itself once and gives the words back.
  FlowGateStep(&gate);
  EXPECT_EQ(gGate.closed, 1);
  EXPECT_EQ(gate.mode, 6);
  EXPECT_EQ(flow_.holdWordA, 3u);
  EXPECT_EQ(flow_.holdWordB, 5u);
  FlowGateStep(&gate);
  EXPECT_EQ(gGate.closed, 1);
}

TEST_F(FlowGateTest, TheSessionInStateSixNotifiesOnceAfterThreeSeconds) {
  CountingGate gate;
  gGate.session = 6;
  // One step short of the 180, there is neither a notice nor an overlay step. The next step brings
  // both, and from then on the overlay is stepped on while the notice isn't repeated: 1 + 10 = 11.
  for (int i = 0; i < 179; ++i) FlowGateStep(&gate);
  EXPECT_EQ(gate.notified, 0);
  EXPECT_EQ(gGate.stepped, 0);
  FlowGateStep(&gate);
  EXPECT_EQ(gate.notified, 1);
  EXPECT_EQ(gate.lastValue, 4);
  EXPECT_EQ(gGate.stepped, 1);
  for (int i = 0; i < 10; ++i) FlowGateStep(&gate);
  EXPECT_EQ(gate.notified, 1);
  EXPECT_EQ(gGate.stepped, 11);
  gGate.session = 5;  // leaving the state resets the count
  FlowGateStep(&gate);
  EXPECT_EQ(gate.counter, 0);
}

TEST_F(FlowGateTest, NothingOpensWithoutTheFlowOrWhileTheFrontEndHolds) {
  CountingGate gate;
  GameRoot root{};
  gGameRoot = &root;
  root.lastPart.sharedFrameMode = 2;
  gFlowGatePorts.readFrontEndStateWordA = [] { return 1u; };
  EXPECT_EQ(FlowGateOpen(&gate, 4, 0), 0);
  EXPECT_EQ(FlowGateRootWord(&gate), 0);
  gFlowGatePorts.readFrontEndStateWordA = nullptr;
  flow_.busyWord = 1;
  EXPECT_EQ(FlowGateRootWord(&gate), 2);
  gInGameFlowTask = nullptr;
  EXPECT_EQ(FlowGateOpen(&gate, 4, 0), 0);
  EXPECT_EQ(FlowTaskExists(&gate), 0);
  EXPECT_EQ(FlowGateRootWord(&gate), 0);
  // The root is a local of this test, so the global must not outlive it.
  gGameRoot = nullptr;
}

}  // namespace
