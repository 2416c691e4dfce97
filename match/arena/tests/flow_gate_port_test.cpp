// The flow gate through the in-game flow's port alone: with no port the
// match runs as with no flow; a fake port sees the gate's overlay opened,
// the hold words saved, held and given back.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "match/arena/bout/flow_gate.h"
#include "match/arena/tests/arena_test_support.h"
#include "match/steps/in_game_flow_port.h"

namespace {

using arena_test::ArenaTest;

class FakeFlowPort : public InGameFlowPort {
 public:
  InGameFlowTask* Current() override { return present ? flow : nullptr; }
  bool HasInterruptOverlay(const InGameFlowTask* f) override {
    EXPECT_EQ(f, flow);
    return overlayUp;
  }
  void HoldWords(const InGameFlowTask*, uint32_t* a, uint32_t* b) override {
    *a = holdA;
    *b = holdB;
  }
  void SetHoldWords(InGameFlowTask*, uint32_t a, uint32_t b) override {
    holdA = a;
    holdB = b;
  }
  uint32_t OpenInterruptOverlay(InGameFlowTask* f, int32_t kind, uint32_t argument) override {
    EXPECT_EQ(f, flow);
    opened.emplace_back(kind, argument);
    overlayUp = true;
    return 1;
  }
  void CloseFlowOverlay(InGameFlowTask*) override {
    ++closes;
    overlayUp = false;
  }

  // Never dereferenced: the match only hands the flow back to the port.
  char token = 0;
  InGameFlowTask* flow = reinterpret_cast<InGameFlowTask*>(&token);
  bool present = true;
  bool overlayUp = false;
  uint32_t holdA = 3;
  uint32_t holdB = 5;
  std::vector<std::pair<int32_t, uint32_t>> opened;
  int32_t closes = 0;
};

class FlowGatePortTest : public ArenaTest {
 protected:
  ~FlowGatePortTest() override { SetInGameFlowPort(nullptr); }
  FakeFlowPort port_;
  FlowGate gate_;
};

TEST_F(FlowGatePortTest, WithoutAPortTheMatchSeesNoFlow) {
  EXPECT_FALSE(InGameFlowPortInstalled());
  InGameFlowPort& none = InGameFlow();
  EXPECT_EQ(none.Current(), nullptr);
  // The answers of a missing flow: no child screen to wait for, the text
  // and the screens done at once.
  EXPECT_EQ(none.ScreenHasChildA(nullptr), 1u);
  EXPECT_EQ(none.FlowScreenText(), 1u);
  EXPECT_EQ(none.IsFlowScreenDone(nullptr), 1u);
  EXPECT_EQ(none.IsFlowScreenAnimDone(), 1u);
  EXPECT_EQ(none.ShowFightEndNotice(), 1u);
  EXPECT_EQ(FlowTaskExists(&gate_), 0);
  EXPECT_EQ(FlowGateOpen(&gate_, 4, 7), 0);
  EXPECT_EQ(gate_.savedFlag, 0u);
}

TEST_F(FlowGatePortTest, TheGateOpensHoldsAndGivesBackThroughThePort) {
  SetInGameFlowPort(&port_);
  EXPECT_TRUE(InGameFlowPortInstalled());
  EXPECT_EQ(FlowTaskExists(&gate_), 1);
  EXPECT_EQ(FlowGateOpen(&gate_, 4, 7), 1);
  EXPECT_EQ(port_.opened, (std::vector<std::pair<int32_t, uint32_t>>{{4, 7u}}));
  EXPECT_EQ(gate_.savedHoldA, 3u);
  EXPECT_EQ(gate_.savedHoldB, 5u);
  EXPECT_EQ(port_.holdA, 1u);
  EXPECT_EQ(port_.holdB, 1u);
  // The overlay is up: a second open keeps the words saved by the first.
  EXPECT_EQ(FlowGateOpen(&gate_, 4, 8), 1);
  EXPECT_EQ(gate_.savedHoldA, 3u);
  EXPECT_EQ(port_.opened.size(), 2u);
  // Mode 4 closes itself once and gives the words back.
  FlowGateStep(&gate_);
  EXPECT_EQ(port_.closes, 1);
  EXPECT_EQ(gate_.mode, FlowGate::kNoOverlayMode);
  EXPECT_EQ(port_.holdA, 3u);
  EXPECT_EQ(port_.holdB, 5u);
  FlowGateStep(&gate_);
  EXPECT_EQ(port_.closes, 1);
}

TEST_F(FlowGatePortTest, APortWithNoRunningFlowOpensNothing) {
  port_.present = false;
  SetInGameFlowPort(&port_);
  EXPECT_EQ(FlowGateOpen(&gate_, 4, 7), 0);
  EXPECT_TRUE(port_.opened.empty());
  EXPECT_EQ(port_.holdA, 3u);
}

}  // namespace
