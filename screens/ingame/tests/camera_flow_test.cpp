// The match camera's flow opcode on a real in-game flow: code 101 switches
// the flow to its winner screen (held back by the result gate), code 100
// restarts that screen's intro, and without a flow nothing happens.
#include <gtest/gtest.h>

#include <array>

#include "base/blob.h"
#include "engine/files/pach.h"
#include "match/actors/match_data_holder.h"
#include "match/camera/match_camera.h"
#include "match/data/packed_record_tables.h"
#include "match/steps/in_game_flow_port.h"
#include "match/steps/match_step_data.h"
#include "screens/ingame/in_game_flow_data.h"
#include "screens/ingame/in_game_flow_provider.h"
#include "screens/ingame/tests/flow_test_support.h"
#include "screens/ingame/winner_screen.h"
#include "screens/ingame_screens/elements/flow_resource_holder.h"
#include "screens/ingame_screens/round_clock.h"
#include "tools/sample_data/sample_data.h"

namespace {

class CameraFlowTest : public FlowTest {
 protected:
  void SetUp() override {
    FlowTest::SetUp();
    // The steps reach the real flow through its port, as in the game.
    SetInGameFlowPort(InGameFlowProvider());
    lengths_[163] = 2;
    camera_ = NewHeapObject<MatchCamera>();
    ASSERT_NE(camera_, nullptr);
  }
  void TearDown() override {
    DeleteMatchCamera(camera_, 1);
    SetInGameFlowPort(nullptr);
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
  EXPECT_EQ(flow_->winnerScreen, nullptr);
  EXPECT_EQ(flow_->stateCode, kFlowFight);
  ResultGateWord = 1;
  RunCode(101);
  ASSERT_NE(flow_->winnerScreen, nullptr);
  EXPECT_EQ(flow_->stateCode, kFlowWinner);
  RunCode(100);
  EXPECT_EQ(flow_->winnerScreen->introRestarts, 1u);
  // Codes above 101 reach nothing.
  RunCode(102);
  EXPECT_EQ(flow_->winnerScreen->introRestarts, 1u);
}

// A victory's camera event: 101 opens the winner screen, a later code 1 (the
// port to the flow list, as the boot installs it) moves it on, and the flow
// leaves state 2 once the fade ran.
TEST_F(CameraFlowTest, AVictorysCodesOpenTheWinnerScreenAndMoveItOn) {
  InGameFlowHolder = flow_;
  gCameraScriptPorts.flowCode = [](uint8_t code) { ForwardFlowCode(FlowCodeTarget, code); };
  ResultGateWord = 1;
  RunCode(101);
  WinnerScreen* screen = flow_->winnerScreen;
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

// The sample fighters' camera events on the real camera and flow: the
// victory action's event opens the winner screen as it starts and moves it
// on after its shown keys, well before the screen's own shown time; a
// knocked-out loser's finishing action hides the fight's HUD, but the down
// and held actions a knock-down plays (a fighter may get up from them) do
// not.
TEST_F(CameraFlowTest, TheSampleFightersEndOfBoutEventsDriveTheWinnerScreenAndTheHud) {
  // The tables as the match data holder fills them from the sample's match
  // data pack 0, on the last heap (in the game they have a heap of their
  // own, larger than this match's small heaps).
  MatchDataHolder holder;
  ConstructMatchDataHolder(&holder);
  const std::vector<uint8_t> packBytes = sample_data::SampleMatchDataPack();
  PachHandle pack;
  PachOpen(&pack, packBytes.data(), uint32_t(packBytes.size()), 0);
  {
    ScopedThreadHeap last(kHeaps - 1);
    ExtractMatchDataTables(&holder, &pack);
  }
  PachRelease(&pack);
  ASSERT_NE(HolderRecordTables(), nullptr);
  PackedRecordTables& tables = *HolderRecordTables();
  InGameFlowHolder = flow_;
  gCameraScriptPorts.flowCode = [](uint8_t code) { ForwardFlowCode(FlowCodeTarget, code); };
  ResultGateWord = 1;  // the victory step runs
  // The camera keeps an event while its framed fighter stays in the action.
  Actor* winner = GetActorTableEntry(0);
  ASSERT_NE(winner, nullptr);
  winner->actionId = kDefaultVictoryAction;
  const CameraEventRecord victory{int32_t(kDefaultVictoryAction), 0, sample_data::kSampleCameraVariant, 0.0f};
  camera_->StartCameraEvent(victory, &tables, 0, 1);
  WinnerScreen* screen = flow_->winnerScreen;
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(flow_->stateCode, kFlowWinner);
  int frames = 0;
  while (screen->step == 0 && ++frames < 1000) {
    camera_->RunFrame();
    Frame();
  }
  EXPECT_EQ(screen->step, 1);
  EXPECT_LT(frames, kWinnerShownSeconds * int32_t(gDisplayTiming.frameRate));
  EXPECT_GE(frames, 2 * int32_t(sample_data::kSampleVictoryShownTime) - 2);

  ASSERT_NE(flow_->timerDisplay, nullptr);
  flow_->timerDisplay->drawFlag = 1;
  for (uint16_t action : sample_data::kSampleFinishingActions) {
    SCOPED_TRACE(action);
    flow_->timerDisplay->drawFlag = 1;
    camera_->StartCameraEvent(CameraEventRecord{action, 0, sample_data::kSampleCameraVariant, 0.0f}, &tables,
                              1, 1);
    EXPECT_EQ(flow_->timerDisplay->drawFlag, sample_data::IsSampleKnockDownCamera(action) ? 1u : 0u);
  }
  gCameraScriptPorts = CameraScriptPorts{};
  ReleaseItemList(&holder);
  DestroyMatchDataShared();
}

TEST_F(CameraFlowTest, WithoutAFlowTheCodesDoNothing) {
  InGameFlowHolder = nullptr;
  RunCode(101);
  RunCode(100);
  EXPECT_EQ(flow_->winnerScreen, nullptr);
  EXPECT_EQ(flow_->stateCode, kFlowFight);
}

}  // namespace
