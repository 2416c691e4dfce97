// The online front end's sequences and the leaderboard: without a link the
// online menu goes to the id-2 sequence; the screens' exits walk between
// the states; the match start hands over to the id-3 sequence; the online
// scene hands back to the menu; the leaderboard loads its rows over a
// scripted watcher and the online readers, with its messages, its batch
// moves, its bounds and its ratio column.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "engine/boot/facade_objects.h"
#include "match/match_sequence.h"
#include "match/motion/match_setup_job.h"
#include "match/motion/sequence_part.h"
#include "match/ring/front_end_link.h"
#include "match/stage/play_area_tracker.h"
#include "online/front_end_state.h"
#include "online/front_end_wrappers.h"
#include "online/frontend/online_layer.h"
#include "online/frontend/record_classes.h"
#include "online/frontend/user_record_table.h"
#include "online/tests/library_in_session.h"
#include "runtime/xapi/xnet.h"
#include "screens/frontend/frontend_data.h"
#include "screens/frontend/screens/online_screens.h"
#include "screens/manager/display_slot_hub.h"
#include "screens/manager/hmcl_facade.h"
#include "screens/manager/hmcl_root.h"
#include "screens/manager/match_hub.h"
#include "screens/manager/overlay_anim.h"
#include "screens/manager/request_hub.h"
#include "screens/match_control/match_control_data.h"
#include "screens/match_control/modesetup/leaderboard_screen.h"
#include "screens/match_control/modesetup/online_sequences.h"
#include "screens/match_control/tests/online_layer_fixture.h"
#include "screens/records/persistent_records.h"
#include "ui/input/input_data.h"

namespace mt = match_data;

namespace {

class OnlineTest : public match_test::OnlineLayerFixture {
 protected:
  void SetUp() override {
    MatchFixture::SetUp();
    CreateDisplaySlotHub(44);
    zorn::xapi::ResetNetForTests();
    ResetOnlineScreenLogForTests();
    gOnlineReaders = OnlineReaders{};
    gFrontEndLinkHolder = &holder_;
    OnlineLayerCreate();
    SetOnlineStatsAccessForTests(1);
    EnsureRequestHub(0, mt::kHubJobGroup);
    // The online front end takes the commands' requests; they run until a
    // test says how they ended.
    gFrontEndState = &frontEnd_;
  }
  void TearDown() override {
    DeleteCurrentSequence();
    TakeDownOnlineLayer();
    MatchFixture::TearDown();
  }

  OnlineMenuSequence* Menu() const {
    return CurrentSequenceId() == kOnlineMenuSequenceId
               ? static_cast<OnlineMenuSequence*>(SequenceTrackerRef->current)
               : nullptr;
  }
  // The current screen says it is done with an exit code and a choice.
  static void Finish(OnlineScreenBase* screen, int32_t exitCode, int32_t chosen = 0) {
    ASSERT_NE(screen, nullptr);
    static int32_t content = 0;
    SetObjectClosed(screen);
    screen->content = &content;
    screen->phase = 7;
    screen->readyCounter = 3;
    screen->exitCode = exitCode;
    screen->chosenEntry = chosen;
  }
  OnlineScreenBase* Current(OnlineMenuSequence* s) const { return s->screens[s->state].screen; }
  uint32_t Flow(int32_t word) const { return GetGameRootPart()->words[word]; }
};

TEST_F(OnlineTest, WithoutALinkEveryEntryLeavesForTheIdTwoSequence) {
  for (int32_t entry : {0, 1, 2}) {
    zorn::xapi::SetEthernetLinkUp(false);
    match_test::gCreatorLog.calls.clear();
    GetGameRootPart()->sharedFrameMode = 1;
    OnlineMenuSequence* s = MakeMenu(entry);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->noLink, 1);
    EXPECT_EQ(s->state, OnlineMenuSequence::kStateNoLink);
    EXPECT_EQ(GetGameRootPart()->sharedFrameMode, 0u);
    EXPECT_EQ(OnlineScreensBuilt(), 0u);
    OnlineMenuStep(s);
    EXPECT_EQ(s->state, OnlineMenuSequence::kStateNoLinkLeave);
    EXPECT_EQ(stage_.linkFlag, 1);
    OnlineMenuStep(s);  // no sequence part: it leaves
    EXPECT_EQ(CurrentSequenceId(), 0);
    EXPECT_EQ(match_test::gCreatorLog.calls, std::vector<int32_t>{2});
    stage_.linkFlag = 0;
  }
}

TEST_F(OnlineTest, TheMenuDoesNothingUntilTheOnlineSceneIsThere) {
  OnlineMenuSequence* s = MakeMenu(0);
  ASSERT_NE(s, nullptr);
  Object2D* scene = gDisplaySlotHub->slotObject[12];
  gDisplaySlotHub->slotObject[12] = nullptr;
  Finish(Current(s), 1);
  OnlineMenuStep(s);
  EXPECT_EQ(s->state, OnlineMenuSequence::kStateChoiceMenu);
  gDisplaySlotHub->slotObject[12] = scene;
  OnlineMenuStep(s);
  EXPECT_EQ(s->state, OnlineMenuSequence::kStateLeave);  // exit 1 of the first screen leaves
}

// After a match session the game manager and its display hub are gone: the
// menu brings the manager up, loads its scene once the hub is there, and
// cuts the new manager's opening overlay short (no title menu ends it).
TEST_F(OnlineTest, WithoutAGameManagerTheMenuBringsOneUpAndEndsItsOpeningOverlay) {
  DestroyDisplaySlotHub();
  ASSERT_EQ(gHmclRoot, nullptr);
  OnlineMenuSequence* s = MakeMenu(0);
  ASSERT_NE(s, nullptr);
  ASSERT_NE(gHmclRoot, nullptr);
  EXPECT_EQ(s->broughtManagerUp, 1);
  // Without the hub the first screen would have neither its scene nor its
  // status panel: it waits.
  EXPECT_EQ(s->screens[OnlineMenuSequence::kStateChoiceMenu].screen, nullptr);
  OnlineMenuStep(s);
  EXPECT_EQ(s->screens[OnlineMenuSequence::kStateChoiceMenu].screen, nullptr);
  // The manager's set-up makes the hub and begins its overlay.
  if (gDisplaySlotHub == nullptr) CreateDisplaySlotHub(44);
  CreateOverlayAnim(0, 0, 44);
  BeginOverlay(gOverlayAnim);
  ASSERT_NE(IsOverlayActive(gOverlayAnim), 0u);
  if (DisplaySlotIsOpen(gDisplaySlotHub, 12) != 0) DisplaySlotClose(gDisplaySlotHub, 12);
  OnlineMenuStep(s);
  EXPECT_NE(DisplaySlotIsOpen(gDisplaySlotHub, 12), 0);
  EXPECT_EQ(s->endsManagerOverlay, 0);
  // The hub and the scene there, the entry's screen opens, once.
  EXPECT_EQ(s->state, OnlineMenuSequence::kStateChoiceMenu);
  OnlineScreenBase* first = s->screens[OnlineMenuSequence::kStateChoiceMenu].screen;
  EXPECT_NE(first, nullptr);
  EXPECT_EQ(s->entryDeferred, 0);
  EXPECT_EQ(gOverlayAnim->state, OverlayAnim::kOverlayGrace);  // cut short: no outro, drawing off
  // A later overlay (the front end's leave) is the front end's to end.
  BeginOverlay(gOverlayAnim);
  OnlineMenuStep(s);
  EXPECT_EQ(gOverlayAnim->state, OverlayAnim::kOverlayLoading);
  EXPECT_EQ(s->screens[OnlineMenuSequence::kStateChoiceMenu].screen, first);
  DestroyOverlayAnim();
  DestroyHmclRoot();
}

// With the game manager there the menu brings none up.
TEST_F(OnlineTest, WithAGameManagerThereTheMenuBringsNoneUp) {
  OnlineMenuSequence* s = MakeMenu(0);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(gHmclRoot, nullptr);
  EXPECT_EQ(s->broughtManagerUp, 0);
  EXPECT_EQ(s->endsManagerOverlay, 0);
}

TEST_F(OnlineTest, TheScreensExitsWalkTheStatesAndRememberTheirChoices) {
  OnlineMenuSequence* s = MakeMenu(0);
  ASSERT_NE(s, nullptr);
  ASSERT_EQ(s->state, OnlineMenuSequence::kStateChoiceMenu);
  EXPECT_EQ(LastOnlineScreen()->screenKind, 2);
  // The first screen's entry 1 (session kind 2) opens state 3.
  Finish(Current(s), 2, 1);
  OnlineMenuStep(s);
  ASSERT_EQ(s->state, OnlineMenuSequence::kStateEntrySearch);
  EXPECT_EQ(Flow(GameRootPart::kSessionKind), 2u);
  EXPECT_EQ(s->screens[OnlineMenuSequence::kStateEntrySearch].previous, OnlineMenuSequence::kStateChoiceMenu);
  EXPECT_EQ(Current(s)->sessionKind, 2);
  // Entry 2 of state 3 goes to state 4, its exit 1 back to 3 with the choice.
  Finish(Current(s), 2, 2);
  OnlineMenuStep(s);
  ASSERT_EQ(s->state, OnlineMenuSequence::kStateRecordSelect);
  Finish(Current(s), 1);
  OnlineMenuStep(s);
  ASSERT_EQ(s->state, OnlineMenuSequence::kStateEntrySearch);
  EXPECT_EQ(Current(s)->startValue, 2);
  // Another entry of state 3 goes to state 5; backing out of 5 re-opens 3.
  Finish(Current(s), 2, 0);
  OnlineMenuStep(s);
  ASSERT_EQ(s->state, OnlineMenuSequence::kStateOnlineSession);
  EXPECT_EQ(s->screens[OnlineMenuSequence::kStateOnlineSession].previous,
            OnlineMenuSequence::kStateEntrySearch);
  Finish(Current(s), 1);
  OnlineMenuStep(s);
  ASSERT_EQ(s->state, OnlineMenuSequence::kStateEntrySearch);
  // Via state 4, backing out of 5 returns to 4.
  Finish(Current(s), 2, 3);
  OnlineMenuStep(s);
  Finish(Current(s), 2, 1);
  OnlineMenuStep(s);
  ASSERT_EQ(s->state, OnlineMenuSequence::kStateOnlineSession);
  Finish(Current(s), 1);
  OnlineMenuStep(s);
  EXPECT_EQ(s->state, OnlineMenuSequence::kStateRecordSelect);
  // A screen that is not done yet is not stepped.
  Current(s)->exitCode = 2;
  OnlineMenuStep(s);
  EXPECT_EQ(s->state, OnlineMenuSequence::kStateRecordSelect);
}

// The hand-off's entry opens the join screen (state 6) as a session of kind
// 2, with the online layer's sign-in watch started afresh: a loss the watch
// latched before (the title clears the active player) would fail the join.
TEST_F(OnlineTest, TheHandOffEntryOpensTheJoinScreenWithAFreshSignInWatch) {
  ASSERT_NE(gOnlineLayer, nullptr);
  gOnlineLayer->signinWatch = 2;
  gOnlineLayer->userSeen = 1;
  gOnlineLayer->error = 1;
  OnlineMenuSequence* s = MakeMenu(2);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->state, OnlineMenuSequence::kStateSessionJoin);
  EXPECT_EQ(s->screens[OnlineMenuSequence::kStateSessionJoin].previous, OnlineMenuSequence::kStateChoiceMenu);
  EXPECT_EQ(s->screens[OnlineMenuSequence::kStateChoiceMenu].result, 1);
  EXPECT_EQ(Flow(GameRootPart::kSessionKind), 2u);
  EXPECT_EQ(IsLayerErrorSet(gOnlineLayer), 0u);
  EXPECT_EQ(gOnlineLayer->signinWatch, 0u);
  EXPECT_EQ(gOnlineLayer->userSeen, 0u);
}

TEST_F(OnlineTest, TheMatchStartHandsOverToTheIdThreeSequence) {
  OnlineMenuSequence* s = MakeMenu(0);
  s->state = OnlineMenuSequence::kStateOnlineSession;
  OpenOnlineScreen(s, 5, 0);
  Finish(Current(s), 2, 4);
  OnlineMenuStep(s);
  ASSERT_EQ(s->state, OnlineMenuSequence::kStateMatchStart);
  EXPECT_EQ(s->matchStartStep, 1);
  EXPECT_EQ(s->screens[OnlineMenuSequence::kStateOnlineSession].result, 4);
  OnlineMenuStep(s);
  EXPECT_EQ(stage_.linkFlag, 1);
  OnlineMenuStep(s);
  OnlineMenuStep(s);
  EXPECT_EQ(s->matchStartStep, 4);
  OnlineMenuStep(s);
  EXPECT_EQ(CurrentSequenceId(), 0);
  EXPECT_EQ(GameModeWord.load(), 5u);
  EXPECT_EQ(GetGameRootPart()->onlineSessionWord, 1u);
  EXPECT_EQ(match_test::gCreatorLog.calls, std::vector<int32_t>{3});
}

// After a match the online scene's part runs the front end's stage on a
// match set-up; the match start deletes the part with what that set-up
// made, so the match's own set-up finds none of it in the globals.
TEST_F(OnlineTest, TheMatchStartReleasesTheStagePartsSetUp) {
  OnlineMenuSequence* s = MakeMenu(0);
  SequencePartParams params;
  InitSequenceParts(&params);
  ASSERT_NE(ConstructSequencePart(AllocHeapBlock(sizeof(SequencePart), kAllocObject), params), nullptr);
  CreateFacadeObjectB();
  CreateSimObject();
  ASSERT_NE(gFacadeObjectB, nullptr);
  ASSERT_NE(playAreaTracker, nullptr);
  s->state = OnlineMenuSequence::kStateMatchStart;
  s->matchStartStep = 4;
  OnlineMenuStep(s);
  ASSERT_EQ(match_test::gCreatorLog.calls, std::vector<int32_t>{3});
  EXPECT_EQ(CurrentSequencePart, nullptr);
  EXPECT_EQ(gFacadeObjectB, nullptr);
  EXPECT_EQ(playAreaTracker, nullptr);
}

// The working record block the online menu makes goes with the mode when
// the match starts (the match re-carves the heap it lives on), so the menu
// that comes back after the match makes its own; a block that was there
// before the mode stays its owner's.
TEST_F(OnlineTest, TheMenuFreesTheRecordBlockItMadeAndKeepsOneItFound) {
  ASSERT_EQ(gWorkingRecordBlock, nullptr);
  OnlineMenuSequence* s = MakeMenu(0);
  ASSERT_NE(gWorkingRecordBlock, nullptr);
  s->state = OnlineMenuSequence::kStateMatchStart;
  s->matchStartStep = 4;
  OnlineMenuStep(s);
  ASSERT_EQ(match_test::gCreatorLog.calls, std::vector<int32_t>{3});
  EXPECT_EQ(gWorkingRecordBlock, nullptr);
  OnlineMenuSequence* back = MakeMenu(1);
  EXPECT_NE(gWorkingRecordBlock, nullptr);
  SequenceDelete(back, 1);
  EXPECT_EQ(gWorkingRecordBlock, nullptr);

  auto* found = static_cast<PersistentRecordBlock*>(
      AllocHeapBlock(uint32_t(sizeof(PersistentRecordBlock)), kAllocObject));
  ASSERT_NE(found, nullptr);
  InitPersistentRecordBlock(found);
  gWorkingRecordBlock = found;
  SequenceDelete(MakeMenu(0), 1);
  EXPECT_EQ(gWorkingRecordBlock, found);
  HeapFree(found, kAllocObject);
  gWorkingRecordBlock = nullptr;
}

TEST_F(OnlineTest, TheSpecialExitsLeaveRestartOrStepBack) {
  // 5 (or 8) leaves for the front end; without a session in the same frame.
  OnlineMenuSequence* s = MakeMenu(0);
  GetGameRootPart()->onlineSessionWord = 1;
  Finish(Current(s), 5);
  OnlineMenuStep(s);
  EXPECT_EQ(GetGameRootPart()->onlineSessionWord, 0u);
  EXPECT_EQ(CurrentSequenceId(), 0);
  EXPECT_EQ(match_test::gCreatorLog.calls, std::vector<int32_t>{4});
  // 7 starts again at the first screen with every screen deleted.
  s = MakeMenu(0);
  Finish(Current(s), 2, 0);
  OnlineMenuStep(s);
  ASSERT_EQ(s->state, OnlineMenuSequence::kStateEntrySearch);
  Finish(Current(s), 7);
  OnlineMenuStep(s);
  EXPECT_EQ(s->state, OnlineMenuSequence::kStateChoiceMenu);
  EXPECT_NE(Current(s), nullptr);
  EXPECT_EQ(s->screens[OnlineMenuSequence::kStateEntrySearch].screen, nullptr);
  // 6 in state 3 steps back to 2 and ends the frame.
  Finish(Current(s), 2, 0);
  OnlineMenuStep(s);
  Finish(Current(s), 6);
  OnlineMenuStep(s);
  EXPECT_EQ(s->state, OnlineMenuSequence::kStateChoiceMenu);
}

TEST_F(OnlineTest, AFailedLeaveOperationStillLeaves) {
  OnlineMenuSequence* s = MakeMenu(0);
  online_test::LibraryInSession library(1);
  Finish(Current(s), 8);
  // The leave steps start in the same frame: the watched operation runs.
  OnlineMenuStep(s);
  ASSERT_EQ(s->state, OnlineMenuSequence::kStateLeave);
  ASSERT_EQ(s->leaveStep, 2);
  ASSERT_NE(gFrontEndCommandObject, nullptr);
  OnlineMenuStep(s);
  EXPECT_EQ(s->leaveStep, 2);  // running
  gFrontEndCommandObject->pending = -1;
  OnlineMenuStep(s);
  ASSERT_EQ(s->leaveStep, 5);
  OnlineMenuStep(s);
  EXPECT_EQ(CurrentSequenceId(), 0);
  EXPECT_EQ(match_test::gCreatorLog.calls, std::vector<int32_t>{4});
}

TEST_F(OnlineTest, TheOnlineSceneBuildsItsPartShowsItsScreenAndHandsBack) {
  OnlineSceneSequence* s =
      CreateOnlineSceneSequence(AllocHeapBlock(uint32_t(sizeof(OnlineSceneSequence)), kAllocObject));
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(GameModeWord.load(), 7u);
  EXPECT_EQ(Flow(GameRootPart::kSceneSequenceFlag), 1u);
  OnlineSceneStep(s);  // the slots from entry 0
  EXPECT_EQ(s->state, OnlineSceneSequence::kStateBuildScenePart);
  OnlineSceneStep(s);
  EXPECT_EQ(s->state, OnlineSceneSequence::kStateAwaitStage);
  EXPECT_NE(CurrentSequencePart, nullptr);
  stage_.stateWord = 1;
  OnlineSceneStep(s);
  EXPECT_EQ(s->state, OnlineSceneSequence::kStateAwaitStage);  // the stage is not ready
  stage_.stateWord = mt::kStageReadyState;
  OnlineSceneStep(s);
  ASSERT_EQ(s->state, OnlineSceneSequence::kStateFinishScreen);
  EXPECT_EQ(stage_.linkState, mt::kStageRequestedMode);
  ASSERT_NE(s->screens[OnlineSceneSequence::kStateFinishScreen].screen, nullptr);
  Finish(s->screens[OnlineSceneSequence::kStateFinishScreen].screen, 2);
  OnlineSceneStep(s);
  EXPECT_EQ(s->state, OnlineSceneSequence::kStateHandOver);
  EXPECT_EQ(s->handOver, 1);
  OnlineSceneStep(s);
  ASSERT_EQ(CurrentSequenceId(), kOnlineMenuSequenceId);
  // Back in the menu on the screen of state 3.
  EXPECT_EQ(Menu()->state, OnlineMenuSequence::kStateEntrySearch);
  EXPECT_EQ(Menu()->screens[OnlineMenuSequence::kStateEntrySearch].previous,
            OnlineMenuSequence::kStateChoiceMenu);
  DestroyCurrentSequencePart();
}

TEST_F(OnlineTest, TheOnlineScenesExitFiveLeavesForTheFrontEnd) {
  OnlineSceneSequence* s =
      CreateOnlineSceneSequence(AllocHeapBlock(uint32_t(sizeof(OnlineSceneSequence)), kAllocObject));
  s->state = OnlineSceneSequence::kStateAwaitStage;
  stage_.stateWord = mt::kStageReadyState;
  OnlineSceneStep(s);
  ASSERT_EQ(s->state, OnlineSceneSequence::kStateFinishScreen);
  Finish(s->screens[OnlineSceneSequence::kStateFinishScreen].screen, 5);
  // Without an online user the leave goes on in the same frame.
  OnlineSceneStep(s);
  EXPECT_EQ(CurrentSequenceId(), 0);
  EXPECT_EQ(match_test::gCreatorLog.calls, std::vector<int32_t>{4});
}

// --- the leaderboard --------------------------------------------------------------

class LeaderboardTest : public OnlineTest {
 protected:
  void SetUp() override {
    OnlineTest::SetUp();
    // The readers' lists are the online library's.
    library_ = std::make_unique<online_test::LibraryInSession>(0);
    screen_ = NewHeapObject<LeaderboardScreen>(int32_t(LastHeapIndex()), 3);
    ASSERT_NE(screen_, nullptr);
    ASSERT_NE(gFrontEndCommandObject, nullptr);
  }
  void TearDown() override {
    if (screen_ != nullptr) DeleteHeapObject(screen_, 1);
    // The lists' rows lie on the library's heap: given back before it goes.
    for (GameRecordList* list : {GetTablePlayerObject(0), GetTablePlayerObject(1), GetRecordListObject()}) {
      if (list != nullptr) list->Clear();
    }
    library_.reset();
    OnlineTest::TearDown();
  }
  int32_t Result() const { return gFrontEndCommandObject->pending; }
  void SetResult(int32_t result) { gFrontEndCommandObject->pending = result; }
  // The hub's message is dismissed.
  // The hub closes its message as its dialog does.
  void Dismiss() { CloseRequestHubDialog(gRequestHub); }
  // User 0's request ends as the library's answer ends it.
  static void SettleUserZero() {
    if (IsUserSlotBusy(0) == 0) return;
    OperationRecord done;
    done.state = kOperationFinished;
    BeginUserSlot(0, done);
    FinishUserRequest(0);
  }
  // The library's lists as a finished read leaves them: the own row (rank
  // 0: none) in both slots' lists.
  static void ReadOwnRow(uint64_t rank) {
    SettleUserZero();
    for (int32_t slot = 0; slot < 2; ++slot) {
      GameRecordList* list = GetTablePlayerObject(slot);
      ASSERT_NE(list, nullptr);
      if (list->Capacity() == 0) {
        ASSERT_EQ(list->Resize(1), 1u);
      }
      OnlineRecord own;
      OnlineRecordCtor(&own);
      ResetOnlineRecord(&own);
      own.valueA = rank;
      PropertyRecordFromOnlineRecord(list->ElementAt(0), &own);
      list->SetCount(rank != 0 ? 1 : 0);
    }
  }
  // A batch of `batch` rows (the first of `rows` when given) of a view of
  // `total` rows in the table's record list.
  static void ReadBatch(const OnlineStatsRow* rows, uint64_t batch, uint64_t total) {
    SettleUserZero();
    GameRecordList* list = GetRecordListObject();
    ASSERT_NE(list, nullptr);
    const uint32_t size = uint32_t(frontend_data::kIdListLimit);
    ASSERT_EQ(list->Resize(size), 1u);
    for (uint32_t i = 0; rows != nullptr && i < batch && i < size; ++i) {
      OnlineRecord r;
      OnlineRecordCtor(&r);
      ResetOnlineRecord(&r);
      r.valueA = rows[i].rank;
      r.id = rows[i].playerId;
      for (int32_t c = 0; c < 5; ++c) r.stats[c] = rows[i].columns[c];
      std::memcpy(r.name, rows[i].name, sizeof r.name);
      PropertyRecordFromOnlineRecord(list->ElementAt(i), &r);
    }
    list->SetCount(uint32_t(batch));
    list->SetExtraWord(uint32_t(total));
  }
  // Runs the load steps from step 1 to step 8 with a batch of rows.
  void LoadTo8(uint64_t rows, uint64_t total) {
    screen_->loadStep = 1;
    StepLeaderboardLoad(screen_);  // 1: the user list
    SetResult(0);
    StepLeaderboardLoad(screen_);  // 2 -> 3
    StepLeaderboardLoad(screen_);  // 3: the stats read
    ReadOwnRow(ownRank_);
    SetResult(0);
    StepLeaderboardLoad(screen_);  // 4: the own row
    StepLeaderboardLoad(screen_);  // 5: the batch
    ReadBatch(nullptr, rows, total);
    SetResult(0);
    StepLeaderboardLoad(screen_);  // 6
    StepLeaderboardLoad(screen_);  // 7
  }
  uint64_t ownRank_ = 0;
  std::unique_ptr<online_test::LibraryInSession> library_;
  LeaderboardScreen* screen_ = nullptr;
};

TEST_F(LeaderboardTest, TheScreenOpensWithTheFadeAndIsReadyAfterThreeShows) {
  EXPECT_EQ(screen_->state, 1);
  EXPECT_EQ(screen_->buttonMask, mt::kLeaderboardButtons);
  EXPECT_EQ(Flow(GameRootPart::kLeaderboardOpen), 1u);
  EXPECT_EQ(screen_->ownsWatcher, 1);
  for (int32_t i = 0; i < 20 && screen_->fade.finished == 0; ++i) UpdateFloatParam(&screen_->fade);
  LeaderboardWaitFade(screen_);
  EXPECT_EQ(screen_->state, 2);
  EXPECT_EQ(screen_->loadStep, 1);
  EXPECT_EQ(IsLeaderboardScreenReady(screen_), 0);
  for (int32_t i = 0; i < 3; ++i) DrawRecordListScreen(screen_);
  EXPECT_EQ(IsLeaderboardScreenReady(screen_), 1);
  // Its end closes the watcher it made and the open word.
  DeleteHeapObject(screen_, 1);
  screen_ = nullptr;
  EXPECT_EQ(gFrontEndCommandObject, nullptr);
  EXPECT_EQ(Flow(GameRootPart::kLeaderboardOpen), 0u);
}

TEST_F(LeaderboardTest, TheLoadStepsWaitOnTheWatcherAndShowTheRows) {
  OnlineStatsRow rows[20];
  for (int32_t i = 0; i < 20; ++i) {
    rows[i].rank = uint64_t(i + 1);
    std::snprintf(rows[i].name, sizeof rows[i].name, "P%d", i);
    rows[i].columns[2] = 3;
    rows[i].columns[3] = 1;
  }
  screen_->loadStep = 1;
  StepLeaderboardLoad(screen_);
  EXPECT_EQ(gFrontEndCommandObject->command, 17);
  EXPECT_EQ(Result(), 1);
  EXPECT_EQ(gOnlineReaders.userListRequests, 1u);
  EXPECT_EQ(screen_->serviceTask->listArgument, mt::kLoadingListArgument);
  StepLeaderboardLoad(screen_);
  EXPECT_EQ(screen_->loadStep, 2);  // running
  SetResult(0);
  StepLeaderboardLoad(screen_);
  EXPECT_EQ(screen_->loadStep, 3);
  StepLeaderboardLoad(screen_);
  EXPECT_EQ(gFrontEndCommandObject->command, 15);
  EXPECT_EQ(gOnlineReaders.lastStatsView, 1);
  SetResult(0);
  StepLeaderboardLoad(screen_);  // 4
  StepLeaderboardLoad(screen_);  // 5
  EXPECT_EQ(gOnlineReaders.lastBatchStart, 1u);
  ReadBatch(rows, 20, 20);
  SetResult(0);
  StepLeaderboardLoad(screen_);  // 6
  EXPECT_EQ(screen_->loadStep, 7);
  StepLeaderboardLoad(screen_);
  EXPECT_EQ(screen_->loadStep, 8);
  EXPECT_EQ(screen_->listenState, 1);
  EXPECT_EQ(std::string(screen_->rowNames[0]), "P0");
  EXPECT_EQ(std::string(screen_->rowNames[14]), "P14");
  EXPECT_EQ(std::string(screen_->rowRatios[0]), "75.0");
  // The second page shows rows 15..19 and holds the rest.
  screen_->page = 1;
  FillLeaderboardRows(screen_);
  EXPECT_EQ(std::string(screen_->rowNames[4]), "P19");
  EXPECT_EQ(screen_->rowNames[5][0], 0);
}

TEST_F(LeaderboardTest, AnEmptyCategoryAndMissingStatsShowTheirMessages) {
  // The stats not available: message 30515, then the empty list.
  SetOnlineStatsAccessForTests(0);
  screen_->loadStep = 2;
  SetResult(0);
  StepLeaderboardLoad(screen_);
  EXPECT_EQ(screen_->loadStep, 10);
  EXPECT_EQ(HubRequestWord(gRequestHub), mt::kMessageNoStats);
  StepLeaderboardLoad(screen_);
  EXPECT_EQ(screen_->loadStep, 10);  // while the message is up
  Dismiss();
  StepLeaderboardLoad(screen_);
  EXPECT_EQ(screen_->loadStep, 7);
  // An empty batch: message 30514.
  SetOnlineStatsAccessForTests(1);
  ReadBatch(nullptr, 0, 0);
  screen_->loadStep = 6;
  SetResult(0);
  StepLeaderboardLoad(screen_);
  EXPECT_EQ(screen_->loadStep, 10);
  EXPECT_EQ(HubRequestWord(gRequestHub), mt::kMessageNoRows);
}

TEST_F(LeaderboardTest, AWatcherFailureShowsTheMessageAndClosesTheScreen) {
  screen_->loadStep = 2;
  SetResult(-1);
  StepLeaderboardLoad(screen_);
  EXPECT_EQ(screen_->loadStep, 9);
  EXPECT_EQ(screen_->listenState, 0);
  StepLeaderboardLoad(screen_);
  EXPECT_EQ(screen_->state, 1);  // the message is up
  Dismiss();
  StepLeaderboardLoad(screen_);
  EXPECT_EQ(screen_->state, 4);  // closing
  for (int32_t i = 0; i < 20 && screen_->fade.finished == 0; ++i) UpdateFloatParam(&screen_->fade);
  LeaderboardWaitFade(screen_);
  EXPECT_EQ(screen_->Done(), 1u);
}

TEST_F(LeaderboardTest, TheCursorMovesThroughPagesAndAsksForBatches) {
  struct Case {
    int32_t page, row, batch;
    uint64_t batchRows, batchStart, totalRows;
    int32_t direction;
    int32_t result, pageAfter, rowAfter;
  };
  const Case cases[] = {
      {0, 0, 0, 45, 0, 100, 1, 0, 0, 1},    // down within the page
      {0, 14, 0, 45, 0, 100, 1, 0, 1, 0},   // down onto the next page
      {2, 14, 0, 45, 0, 100, 1, 1, 2, 14},  // down from a full batch: the next
      {2, 14, 1, 45, 45, 90, 1, 3, 2, 14},  // no rows remain
      {0, 19, 0, 20, 0, 20, 1, 3, 0, 19},   // a short batch never asks
      {0, 0, 0, 45, 0, 100, -1, 3, 0, 0},   // up from the first batch
      {0, 0, 1, 45, 45, 100, -1, 2, 0, 0},  // up: the previous batch
      {1, 0, 0, 45, 0, 100, -1, 0, 0, 14},  // up onto the page before
  };
  for (const Case& c : cases) {
    screen_->page = c.page;
    screen_->row = c.row;
    screen_->batch = c.batch;
    screen_->batchRows = c.batchRows;
    screen_->batchStart = c.batchStart;
    screen_->totalRows = c.totalRows;
    EXPECT_EQ(MoveLeaderboardCursor(screen_, c.direction), c.result) << c.page << "/" << c.row;
    EXPECT_EQ(screen_->page, c.pageAfter);
    EXPECT_EQ(screen_->row, c.rowAfter);
  }
  // The input's batch change.
  screen_->page = 0;
  screen_->row = 0;
  screen_->batch = 1;
  screen_->batchRows = 45;
  screen_->pressed = input_data::kCursorButtonSets[4][0];
  LeaderboardRowInput(screen_);
  EXPECT_EQ(screen_->batch, 0);
  EXPECT_EQ(screen_->page, 2);
  EXPECT_EQ(screen_->row, 14);
  EXPECT_EQ(screen_->loadStep, 3);
  EXPECT_EQ(screen_->jumpToOwnRank, 0);
}

TEST_F(LeaderboardTest, TheOwnRankPlacesTheCursorAndTheBatchIsBounded) {
  screen_->category = 1;
  ownRank_ = 46;
  LoadTo8(45, 100);
  EXPECT_EQ(screen_->batch, 1);
  EXPECT_EQ(screen_->page, 0);
  EXPECT_EQ(screen_->row, 0);
  EXPECT_EQ(screen_->ownRank, 46u);
  // A batch the online layer says is larger than a batch is held to 45.
  screen_->category = 0;
  LoadTo8(200, 500);
  EXPECT_EQ(screen_->batchRows, 45u);
  // An own position beyond the category's rows is not jumped to.
  screen_->category = 4;
  screen_->jumpToOwnRank = 1;
  screen_->batch = 0;
  ownRank_ = 900;
  LoadTo8(45, 100);
  EXPECT_EQ(screen_->batch, 0);
}

TEST_F(LeaderboardTest, CategoriesWrapAndRestartTheirLoad) {
  PreviousLeaderboardCategory(screen_);
  EXPECT_EQ(screen_->category, 5);
  EXPECT_EQ(screen_->loadStep, 3);
  NextLeaderboardCategory(screen_);
  EXPECT_EQ(screen_->category, 0);
  EXPECT_EQ(screen_->loadStep, 1);
  NextLeaderboardCategory(screen_);
  NextLeaderboardCategory(screen_);
  NextLeaderboardCategory(screen_);
  EXPECT_EQ(screen_->category, 3);
  EXPECT_EQ(screen_->loadStep, 1);
  EXPECT_EQ(screen_->jumpToOwnRank, 1);
  EXPECT_EQ(LeaderboardStatsView(2), 1);
  EXPECT_EQ(LeaderboardStatsView(3), 0);
  EXPECT_EQ(LeaderboardStatsView(7), 2);
}

TEST_F(LeaderboardTest, TheRatioColumnFormatsTheShareOfTheFirstColumn) {
  char text[8] = {};
  FormatRowRatio(screen_, text, 0, 0);
  EXPECT_EQ(std::string(text), "0.0");
  FormatRowRatio(screen_, text, 1, 3);
  EXPECT_EQ(std::string(text), "25.0");
  FormatRowRatio(screen_, text, 5, 0);
  EXPECT_EQ(std::string(text), "100.0");
}

}  // namespace
