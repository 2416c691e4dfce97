// The match camera's flow opcode on a real in-game flow: code 101 switches
// the flow to its winner screen (held back by the result gate), code 100
// restarts that screen's intro, and without a flow nothing happens.
#include <gtest/gtest.h>

#include <array>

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

TEST_F(CameraFlowTest, WithoutAFlowTheCodesDoNothing) {
  InGameFlowHolder = nullptr;
  RunCode(101);
  RunCode(100);
  EXPECT_EQ(flow_->state2Screen, nullptr);
  EXPECT_EQ(flow_->stateCode, kFlowFight);
}

}  // namespace
