// The record screen's parameters and construction: the creators' default
// words, the values a new screen starts with, the current record it begins
// and the single local case's computer side.
#include "screens/record_screen/record_screen.h"

#include <gtest/gtest.h>

#include <memory>

#include "base/blob.h"
#include "engine/core/tests/test_heaps.h"
#include "engine/game_root.h"
#include "engine/random.h"
#include "engine/records/mode_table.h"
#include "engine/records/player_record_operations.h"
#include "engine/records/player_record_store.h"
#include "engine/records/stage_table.h"
#include "screens/fighters/fighter_slot_controller.h"
#include "screens/records/persistent_records.h"
#include "screens/records/tests/record_block_world.h"

namespace {

namespace rsp = record_screen_param;

constexpr int32_t kScreenDef = 9;

class RecordScreenTest : public ::testing::Test {
 protected:
  // Carved for each test: another suite's heaps, set up and withdrawn
  // before this test, leave none behind.
  engine_test::ArenaHeaps heaps_{4u << 20, 3, 1024};
  void SetUp() override {
    world_.Set(77);
    ASSERT_NO_FATAL_FAILURE(records_test::DefineTwoSides(kScreenDef));
    uint8_t* e = GetModeEntry(kScreenDef);
    StoreBE32(e + records_test::kDefCarry, 0x55);
  }
  void TearDown() override { world_.Withdraw(); }

  static RecordScreenParams Params(int32_t participants) {
    RecordScreenParams p = DefaultRecordScreenParams();
    p.words[rsp::kParticipantCount] = participants;
    p.words[rsp::kDefinitionId] = kScreenDef;
    p.words[rsp::kPresetSecondSide] = 111;
    return p;
  }

  records_test::RecordBlockWorld world_;
};

TEST_F(RecordScreenTest, CreatorsStartFromTheDefaultWords) {
  const RecordScreenParams p = DefaultRecordScreenParams();
  const int32_t expected[kRecordScreenSetupWords] = {2,
                                                     -1,
                                                     -1,
                                                     kRecordScreenNoValue,
                                                     kRecordScreenNoValue,
                                                     20,
                                                     135,
                                                     kRecordScreenNoId,
                                                     kRecordScreenNoId,
                                                     -1,
                                                     -1,
                                                     -1,
                                                     -1,
                                                     -1};
  for (int32_t w = 0; w < kRecordScreenSetupWords; ++w) EXPECT_EQ(p.words[w], expected[w]) << w;
  EXPECT_EQ(p.participantCount(), 2);
  EXPECT_EQ(p.definitionId(), 135);
  EXPECT_EQ(p.presetSide(1), kRecordScreenNoId);
}

TEST_F(RecordScreenTest, TwoParticipantsStartChoosingWithNothingSelected) {
  RecordScreen screen(Params(2));
  EXPECT_EQ(screen.StateObject::group, kRecordScreenFrameGroup);
  EXPECT_EQ(screen.ManagerJobPart::group, kRecordScreenJobGroup);
  EXPECT_EQ(screen.state, 0);
  EXPECT_EQ(screen.phase, 2);
  EXPECT_EQ(screen.joinedCount, 0);
  EXPECT_EQ(screen.tickCount, 0);
  EXPECT_EQ(screen.guestFlag, 0);
  EXPECT_EQ(screen.countdown, 0);
  EXPECT_EQ(screen.savedJobGroup, 0);
  for (int32_t w : screen.savedSceneWords) EXPECT_EQ(w, 0);
  EXPECT_EQ(screen.selection[0], kRecordScreenNoId);
  EXPECT_EQ(screen.selection[1], kRecordScreenNoId);
  EXPECT_EQ(screen.secondUser, -1);
  for (int32_t w = 0; w < kRecordScreenSetupWords; ++w) EXPECT_EQ(screen.params.words[w], Params(2).words[w]);
  // The current record is begun with the screen's definition; side 1 is open.
  const PersistentRecord* r = GetCurrentPersistentRecord(world_.block());
  EXPECT_EQ(r->definitionId, kScreenDef);
  EXPECT_EQ(r->definitionWord, 0x55);
  EXPECT_EQ(GetCurrentSubRecord(world_.block(), 1)->taken, 0);
}

TEST_F(RecordScreenTest, ASingleLocalParticipantFacesTheComputerWithThePreset) {
  RecordScreen screen(Params(1));
  EXPECT_EQ(screen.phase, 0);
  const PersistentSubRecord* side1 = GetCurrentSubRecord(world_.block(), 1);
  EXPECT_EQ(side1->controller, -1);
  EXPECT_EQ(side1->noController, 1);
  EXPECT_EQ(side1->id, 111);
  EXPECT_EQ(side1->taken, 1);
}

TEST_F(RecordScreenTest, OnlineASingleParticipantIsNotTheLocalCase) {
  GetGameRootPart()->sharedFrameMode = 1;
  RecordScreen screen(Params(1));
  EXPECT_EQ(screen.phase, 2);
  EXPECT_EQ(GetCurrentSubRecord(world_.block(), 1)->taken, 0);
}

TEST_F(RecordScreenTest, WithoutABlockTheScreenStillStarts) {
  gWorkingRecordBlock = nullptr;
  RecordScreen screen(Params(1));
  EXPECT_EQ(screen.phase, 0);
}

TEST_F(RecordScreenTest, TheFightersStartOverUnlessTheyRun) {
  CreateFighterSlotController(3, 1, 0);
  FighterSlotController* c = GetFighterSlotController();
  ASSERT_NE(c, nullptr);
  {
    RecordScreen screen(Params(2));
    EXPECT_EQ(c->restartFlag, 1);
  }
  c->restartFlag = 0;
  c->runState = kRunRunning;
  {
    RecordScreen screen(Params(2));
    EXPECT_EQ(c->restartFlag, 0);
  }
  DestroyFighterSlotController();
}

TEST_F(RecordScreenTest, TicksCountUp) {
  RecordScreen screen(Params(2));
  EXPECT_EQ(RecordScreenTick(&screen), 1);
  EXPECT_EQ(RecordScreenTick(&screen), 2);
  EXPECT_EQ(screen.tickCount, 2);
  EXPECT_EQ(RecordScreenTick(nullptr), 0);
}

// The front-end holder asks whether the screen is up and, when it is done
// with it, tells it so: a screen that is up backs out; one still setting up
// or already closing is left as it is.
TEST_F(RecordScreenTest, TheHoldersNoticeBacksOutAScreenThatIsUp) {
  RecordScreen screen(Params(2));
  EXPECT_EQ(screen.HolderQuery(), 0);  // setting up
  screen.HolderNotice();
  EXPECT_EQ(screen.state, 0);
  for (int32_t up : {1, 2}) {
    RecordScreen s(Params(2));
    if (up == 1) {
      SetObjectOpening(&s);
    } else {
      SetObjectActive(&s);
    }
    EXPECT_EQ(s.HolderQuery(), 1) << up;
    s.HolderNotice();
    EXPECT_EQ(s.state, 3) << up;
    EXPECT_EQ(s.phase, 7) << up;
    EXPECT_EQ(s.HolderQuery(), 0) << up;
    s.phase = 9;
    s.HolderNotice();  // closing: nothing more
    EXPECT_EQ(s.state, 3) << up;
    EXPECT_EQ(s.phase, 9) << up;
  }
  RecordScreen accepted(Params(2));
  SetObjectClosingDismissed(&accepted);
  accepted.phase = 8;
  EXPECT_EQ(accepted.HolderQuery(), 0);
  accepted.HolderNotice();
  EXPECT_EQ(accepted.state, 4);
  EXPECT_EQ(accepted.phase, 8);
}

}  // namespace

// The closing work's third frame closes the screen: state 5 (nothing runs
// there), and its creator still sees it as entered (RecordScreenEntry), on
// the accept and on the back-out road alike.
TEST_F(RecordScreenTest, TheThirdFrameOfClosingWorkClosesTheScreen) {
  for (const bool accept : {true, false}) {
    RecordScreen screen(Params(2));
    SetObjectOpening(&screen);
    if (accept)
      RecordScreenAccept(&screen);
    else
      RecordScreenBackOut(&screen);
    const int32_t closing = accept ? 4 : 3;
    EXPECT_EQ(screen.state, closing) << accept;
    screen.Closed();
    screen.Closed();
    EXPECT_EQ(screen.state, closing) << accept;
    EXPECT_EQ(RecordScreenEntry(&screen), 0u) << accept;
    screen.Closed();
    EXPECT_EQ(screen.state, kRecordScreenClosedState) << accept;
    EXPECT_EQ(screen.IsClosing(), 1) << accept;
    EXPECT_EQ(screen.HolderQuery(), 0) << accept;
    EXPECT_EQ(RecordScreenEntry(&screen), 1u) << accept;
    EXPECT_EQ(screen.LeavesBack() != 0, !accept) << accept;
  }
}
