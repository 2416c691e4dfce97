// The match camera's flow opcode on a real in-game flow: code 101 switches
// the flow to its winner screen (held back by the result gate), code 100
// restarts that screen's intro, and without a flow nothing happens.
#include <gtest/gtest.h>

#include <array>

#include "flow/ingame/flow_resource_holder.h"
#include "flow/ingame/tests/flow_test_support.h"
#include "flow/ingame/winner_screen.h"
#include "match/camera/match_camera.h"

namespace {

class CameraFlowTest : public FlowTest {
 protected:
  void SetUp() override {
    FlowTest::SetUp();
    lengths_[163] = 2;
    camera_ = NewHeapObject<MatchCamera>();
    ASSERT_NE(camera_, nullptr);
  }
  void TearDown() override {
    DeleteMatchCamera(camera_, 1);
    FlowTest::TearDown();
  }
  void RunCode(uint8_t code) {
    const uint8_t op[] = {163, code};
    RunCameraOpcodes(camera_, 2, op, lengths_.data());
  }

  std::array<uint8_t, 256> lengths_{};
  MatchCamera* camera_ = nullptr;
};

TEST_F(CameraFlowTest, TheFlowCodeSwitchesAndRestartsTheWinnerScreen) {
  InGameFlowHolder = flow_;
  ResultGateWord = 0;
  RunCode(101);
  EXPECT_EQ(flow_->state2Screen, nullptr);
  EXPECT_EQ(flow_->stateCode, kFlowFight);
  ResultGateWord = 1;
  RunCode(101);
  ASSERT_NE(flow_->state2Screen, nullptr);
  EXPECT_EQ(flow_->stateCode, kFlowWinner);
  RunCode(100);
  EXPECT_EQ(flow_->state2Screen->introRestarts, 1u);
  // Codes above 101 reach nothing.
  RunCode(102);
  EXPECT_EQ(flow_->state2Screen->introRestarts, 1u);
}

// A victory's camera event: 101 opens the winner screen, a later code 1 (the
// port to the flow list, as the boot installs it) moves it on, and the flow
// leaves state 2 once the fade ran.
TEST_F(CameraFlowTest, AVictorysCodesOpenTheWinnerScreenAndMoveItOn) {
  InGameFlowHolder = flow_;
  gCameraScriptPorts.flowCode = [](uint8_t code) { ForwardFlowCode(FlowCodeTarget, code); };
  ResultGateWord = 1;
  RunCode(101);
  WinnerScreen* screen = flow_->state2Screen;
  ASSERT_NE(screen, nullptr);
  Frame();
  EXPECT_EQ(screen->step, 0);
  RunCode(1);
  EXPECT_EQ(screen->step, 1);
  int frames = 0;
  while (flow_->stateCode == kFlowWinner && ++frames < 100) {
    screen->fade.Run();
    Frame();
  }
  EXPECT_EQ(flow_->stateCode, kFlowFinished);
  gCameraScriptPorts = CameraScriptPorts{};
}

TEST_F(CameraFlowTest, WithoutAFlowTheCodesDoNothing) {
  InGameFlowHolder = nullptr;
  RunCode(101);
  RunCode(100);
  EXPECT_EQ(flow_->state2Screen, nullptr);
  EXPECT_EQ(flow_->stateCode, kFlowFight);
}

}  // namespace
