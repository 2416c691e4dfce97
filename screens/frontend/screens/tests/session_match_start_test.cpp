// The online session screen's match start: the dispatcher's handlers, the
// countdown, the session commit, the rebuild of slot zero, the roster
// refresh and the walk from the first state to the match start.
#include <string>
#include <vector>

#include "runtime/xapi/xtest_frames.h"
#include "screens/frontend/screens/tests/online_session_screen_fixture.h"

// The match-start and rebuild states need the actor parameter table, the
// actor slot manager's release words and the match set-up; each test
// installs the ones it uses and this takes them away again.
class SessionMatchStartTest : public OnlineSessionScreenTest {
 protected:
  void TearDown() override {
    if (gMatchSetup != nullptr) {
      DestroyMatchSetup(gMatchSetup);
      delete gMatchSetup;
      gMatchSetup = nullptr;
    }
    if (ActorSetupTable == &params_) ActorSetupTable = nullptr;
    if (gActorSlotManager == &slots_) gActorSlotManager = nullptr;
    if (GetFighterSlotController() != nullptr) DestroyFighterSlotController();
    OnlineSessionScreenTest::TearDown();
  }
  void UseParams() {
    for (int32_t i = 0; i < kShortSetupEntries; ++i) InitParamRecordShort(&params_.shortEntries[i]);
    for (int32_t i = 0; i < kActorSetupEntries; ++i) InitParamRecord(&params_.entries[i]);
    ActorSetupTable = &params_;
  }
  void UseSlots() {
    ConstructActorSlotManager(&slots_);
    gActorSlotManager = &slots_;
  }
  void UseSetup() {
    gMatchSetup = new MatchSetup();
    ConstructMatchSetup(gMatchSetup);
  }
  uint32_t AssignedId(int32_t slot) const {
    return LoadBE32(GetSlotRecord(gMatchSetup, slot) + SlotRecordLayout::kAssignedId);
  }

  ParamRecordTable params_{};
  ActorSlotManager slots_;
};

TEST_F(SessionMatchStartTest, TheDispatcherCallsTheHandlerOfTheState) {
  OnlineSessionScreen s(nullptr, nullptr, 2);
  // A state outside the table calls nothing.
  for (const int32_t outside : {-1, fd::kSessionStateCount}) {
    s.sessionState = outside;
    s.DispatchSessionState();
    EXPECT_EQ(s.sessionState, outside);
  }
  // State 31 is the slot-0 set-up, which always ends in 32.
  s.sessionState = fd::kSessionStateSlotSetUp;
  s.DispatchSessionState();
  EXPECT_EQ(s.sessionState, fd::kSessionStateSlotWait);
  // State 14 reaches its leave watch: the session left, back to the wait.
  s.sessionState = fd::kSessionStateSubSteps;
  s.sessionSubState = fd::kSessionSubStateLeft;
  s.DispatchSessionState();
  EXPECT_EQ(s.sessionState, fd::kSessionStateWaiting);
  // State 15's first sub-step: both fighters are ready without a table.
  s.sessionState = fd::kSessionStateCountdown;
  s.sessionSubState = fd::kSessionSubStateCountdown;
  s.DispatchSessionState();
  EXPECT_EQ(s.sessionSubState, fd::kSessionSubStatePrepare);
}

TEST_F(SessionMatchStartTest, ThePartyIsNotAskedBeforeTheEntryIsReady) {
  UseProfile();
  OnlineSessionScreen s(nullptr, nullptr, 2);
  s.OpenSessionRecordScreen();
  ASSERT_NE(gPlayerRecordSession->screen, nullptr);
  s.sessionState = 40;  // no handler: only the party watch acts
  profile_.members = 3;
  profile_.inSession = 1;
  // The entry is not ready yet: the party is not asked.
  s.DispatchSessionState();
  EXPECT_EQ(s.partyOutsideSession, 0);
  EXPECT_EQ(profile_.memberAsks, 0);
}

TEST_F(SessionMatchStartTest, State14SwitchesTheTimedPanelWhileTheLeaveRuns) {
  OnlineSessionScreen s(nullptr, nullptr, 2);
  s.sessionState = fd::kSessionStateSubSteps;
  s.sessionSubState = fd::kSessionSubStateLeave;
  // A countdown that never ran is not stopped.
  s.WatchSessionLeave();
  EXPECT_EQ(s.timedPanel->state, 0);
  StartCountdown(s.timedPanel, 10);
  s.WatchSessionLeave();
  EXPECT_EQ(s.timedPanel->state, 3);  // the outro
  EXPECT_EQ(overlay_.elements[fd::kCountdownPhaseElements[1]].hidden, 0u);
  EXPECT_EQ(s.timedPanel->expired, 0u);
  // Once operation 10 ended the countdown is left alone and the outcome acted on.
  StartCountdown(s.timedPanel, 10);
  table_.Answer(fd::kSessionOpLeave, 1);
  s.WatchSessionLeave();
  EXPECT_EQ(s.timedPanel->state, 1);
  EXPECT_EQ(s.sessionSubState, fd::kSessionSubStateLeft);
  // Other sub-steps do nothing.
  s.sessionSubState = 3;
  s.WatchSessionLeave();
  EXPECT_EQ(s.sessionState, fd::kSessionStateSubSteps);
}

TEST_F(SessionMatchStartTest, TheCountdownsSubStepsPrepareTheMatch) {
  UseSetup();
  ModeSetupContext context;
  context.selection->valid = 1;
  context.selection->category = 4;
  gPlayerRecordSession->state = PlayerRecordSession::kWaitEntryReset;
  AllAt(lobby_wire::kStateLocked);  // the countdown runs on
  OnlineSessionScreen s(nullptr, &context, 2);
  s.sessionState = fd::kSessionStateCountdown;
  s.sessionSubState = fd::kSessionSubStateCountdown;
  s.PrepareSessionMatch();
  EXPECT_EQ(s.sessionSubState, fd::kSessionSubStatePrepare);
  gMatchSetup->SetU32(MatchSetupLayout::kModeNumber, 9);
  s.PrepareSessionMatch();
  EXPECT_EQ(s.sessionSubState, fd::kSessionSubStateCheck);
  // The match was prepared: the set-up committed with its second word 0.
  EXPECT_EQ(gMatchSetup->U32(MatchSetupLayout::kModeNumber), 0u);
  s.PrepareSessionMatch();
  EXPECT_EQ(s.sessionSubState, fd::kSessionSubStateIdleWait);
  s.PrepareSessionMatch();
  EXPECT_EQ(s.sessionSubState, fd::kSessionSubStateReady);
  // Ready, but the panel's count has not come: the state stays.
  s.PrepareSessionMatch();
  EXPECT_EQ(s.sessionState, fd::kSessionStateCountdown);
  s.timedPanel->expired = 1;
  s.PrepareSessionMatch();
  EXPECT_EQ(s.sessionState, fd::kSessionStateRoster);
}

TEST_F(SessionMatchStartTest, TheCountdownsLeaveWatch) {
  struct Case {
    int32_t recordSessionState, countdownAnswer, giveUpAnswer, leaves, routeKind;
  } const cases[] = {
      {PlayerRecordSession::kWaitEntryReset, 0, 1, 1, 0},  // waiting, the countdown gone
      {PlayerRecordSession::kWaitEntryReset, 1, 1, 0, 0},  // waiting, the countdown runs
      {PlayerRecordSession::kWaitEntryReset, 0, 0, 0, 0},
      {PlayerRecordSession::kIdle, 0, 1, 1, 2},  // not waiting: routed
      {PlayerRecordSession::kIdle, 1, 0, 0, 0},
  };
  for (const Case& c : cases) {
    OnlineSessionScreen s(nullptr, nullptr, 2);
    gPlayerRecordSession->state = c.recordSessionState;
    AllAt(c.countdownAnswer != 0 ? lobby_wire::kStateLocked : lobby_wire::kStateJoined);
    Let(lobby_wire::kUnlock, c.giveUpAnswer);
    s.sessionState = fd::kSessionStateCountdown;
    s.sessionSubState = 9;  // no sub-step: only the watch
    s.auxWord = 1;
    s.timedPanel->expired = 4;
    s.PrepareSessionMatch();
    EXPECT_EQ(s.sessionState, c.leaves ? fd::kSessionStateSubSteps : fd::kSessionStateCountdown);
    EXPECT_EQ(s.sessionSubState, c.leaves ? fd::kSessionSubStateLeave : 9);
    EXPECT_EQ(s.timedPanel->expired, c.leaves ? 0 : 4);
    EXPECT_EQ(s.auxWord, c.leaves ? 0 : 1);
    EXPECT_EQ(s.routeKind, c.routeKind);
  }
}

TEST_F(SessionMatchStartTest, TheMatchStartClosesTheRecordScreenAndWaitsForTheSlots) {
  UseSlots();
  ASSERT_NE(GetFighterSlotController(), nullptr);
  ModeSetupContext context;
  OnlineSessionScreen s(nullptr, &context, 2);
  s.OpenSessionRecordScreen();
  ScriptedRecordScreen* screen = ScriptRecordScreen(gPlayerRecordSession);
  s.RestartSession();
  s.CloseRecordScreen();
  EXPECT_EQ(screen->state, 4);
  EXPECT_EQ(s.sessionState, fd::kSessionStateRecordScreenWait);
  s.WaitRecordScreenClosed();
  EXPECT_EQ(s.sessionState, fd::kSessionStateRecordScreenWait);
  screen->state = 5;
  s.WaitRecordScreenClosed();
  EXPECT_EQ(s.sessionState, fd::kSessionStateRecordsSettle);
  // The record screen's entry has not finished: the persistent records stay.
  s.WaitRecordsSettled();
  EXPECT_EQ(s.sessionState, fd::kSessionStateRecordsSettle);
  screen->MarkDone();
  s.WaitRecordsSettled();
  EXPECT_EQ(s.sessionState, fd::kSessionStateActorSlotsReset);
  EXPECT_EQ(GetFighterSlotController(), nullptr);
  s.ResetActorSlotsForMatch();
  EXPECT_EQ(s.sessionState, fd::kSessionStateMatchPrepare);
  // Slot 1 still being released holds the state, also with slot 0 free.
  slots_.releasedPending[1] = 1;
  s.StartMatchOnSlotsReleased();
  EXPECT_NE(s.state, 3);
  slots_.releasedPending[1] = 0;
  s.StartMatchOnSlotsReleased();
  EXPECT_EQ(s.state, 3);  // left with the choice
  EXPECT_EQ(s.exitCode, screen_exit::kChoice);
  EXPECT_EQ(s.sessionState, fd::kSessionStateMatchPrepare);
}

TEST_F(SessionMatchStartTest, TheSessionCommitGivesBothSlotsTheFirstRecordsCategory) {
  UseParams();
  UseSetup();
  SetSessionFlag(1);
  // The player record session made the persistent records.
  ASSERT_NE(GetFighterSlotController(), nullptr);
  GetFighterSlotController()->argument = 6;
  params_.shortEntries[0].codeWord = 356;
  OnlineSessionScreen s(nullptr, nullptr, 2);
  s.sessionState = fd::kSessionStateRelease;
  s.StepSessionRebuild();
  EXPECT_EQ(AssignedId(0), 3u);
  EXPECT_EQ(AssignedId(1), 3u);
  EXPECT_EQ(GetSlotRecord(gMatchSetup, 0)[SlotDataLayout::kSlotByte], 0);
  EXPECT_EQ(GetSlotRecord(gMatchSetup, 1)[SlotDataLayout::kSlotByte], 0);
  // The match records made again, player 0's sub-blocks on.
  const FighterSlotController* records = GetFighterSlotController();
  EXPECT_EQ(records->matchPlayers[0].word, 6);
  EXPECT_EQ(records->matchPlayers[0].subBlocks[1], 1);
  EXPECT_EQ(records->matchPlayers[1].flags, 1);
  EXPECT_EQ(records->matchPlayers[1].subBlocks[0], 0);
  // The end of the rebuild ends the back leave: the screen is done.
  EXPECT_EQ(s.state, 5);
  EXPECT_EQ(s.sessionState, fd::kSessionStateRelease);
}

TEST_F(SessionMatchStartTest, TheCommitWaitsWhileTheHostIsBusy) {
  UseParams();
  UseSetup();
  CreateSceneLoadDirector();
  ASSERT_NE(gSceneLoadDirector, nullptr);
  params_.shortEntries[0].codeWord = 356;
  for (const uint32_t flag : {1u, 0u}) {
    SetSessionFlag(flag);
    OnlineSessionScreen s(nullptr, nullptr, 2);
    gSceneLoadDirector->stagePending = 1;
    s.sessionState = fd::kSessionStateRelease;
    s.CommitSessionSelection();
    EXPECT_EQ(s.sessionState, fd::kSessionStateRelease);
    EXPECT_EQ(AssignedId(0), LoadBE32(GetSlotRecord(gMatchSetup, 2) + SlotRecordLayout::kAssignedId));
    EXPECT_NE(s.state, 5);
  }
  DestroySceneLoadDirector();
}

TEST_F(SessionMatchStartTest, WithoutTheSessionFlagSlotZeroIsReleasedAndRebuilt) {
  UseParams();
  UseSlots();
  ASSERT_NE(GetFighterSlotController(), nullptr);
  OnlineSessionScreen s(nullptr, nullptr, 2);
  s.sessionState = fd::kSessionStateRelease;
  s.StepSessionRebuild();
  EXPECT_EQ(GetFighterSlotController(), nullptr);
  EXPECT_EQ(s.sessionState, fd::kSessionStateReleaseSlot);
  s.StepSessionRebuild();
  EXPECT_EQ(s.sessionState, fd::kSessionStateReleaseWait);
  // The release still pending keeps state 30.
  slots_.releasedPending[0] = 1;
  s.StepSessionRebuild();
  EXPECT_EQ(s.sessionState, fd::kSessionStateReleaseWait);
  slots_.releasedPending[0] = 0;
  s.StepSessionRebuild();
  EXPECT_EQ(s.sessionState, fd::kSessionStateSlotSetUp);
}

TEST_F(SessionMatchStartTest, SlotZerosRecordsAreRewrittenFromRecordOne) {
  UseParams();
  CreateSceneLoadDirector();
  ASSERT_NE(gSceneLoadDirector, nullptr);
  ShortParamRecord& first = params_.shortEntries[0];
  ShortParamRecord& second = params_.shortEntries[1];
  uint8_t* firstBlock = new uint8_t[8];
  first.matchRecord = firstBlock;
  first.heapWord = 3;
  second.codeWord = 50;  // category 0: no id record without a store
  second.valueWord = 7;
  second.flag = 0;
  second.ownsMatchRecord = 1;
  second.matchRecord = HeapAlloc(8, kAllocArray);
  ASSERT_NE(second.matchRecord, nullptr);
  ParamRecord& longRecord = params_.entries[0];
  longRecord.heapIndex = 5;
  OnlineSessionScreen s(nullptr, nullptr, 2);
  s.sessionState = fd::kSessionStateSlotSetUp;
  s.StepSessionRebuild();
  EXPECT_EQ(s.sessionState, fd::kSessionStateSlotWait);
  // Record 1 keeps its id and value word; only its block was released.
  EXPECT_EQ(second.codeWord, 50u);
  EXPECT_EQ(second.valueWord, 7);
  EXPECT_EQ(second.matchRecord, nullptr);
  EXPECT_EQ(first.codeWord, 50u);
  EXPECT_EQ(first.valueWord, 7);
  EXPECT_EQ(first.heapWord, 17u);
  EXPECT_EQ(first.flag, 0);
  EXPECT_EQ(first.slot, 0);
  EXPECT_EQ(longRecord.id, 50u);
  EXPECT_EQ(longRecord.heapIndex, 29u);
  EXPECT_EQ(longRecord.taskVariant, 1);
  EXPECT_EQ(longRecord.rootSlotId, 0);
  EXPECT_EQ(longRecord.index, 0);
  // Record 0's old block was not freed by the set-up.
  delete[] firstBlock;
  // The refresh of slot 0 started its load.
  EXPECT_NE(gSceneLoadDirector->slotState[0], kSlotIdle);
  DestroySceneLoadDirector();
}

TEST_F(SessionMatchStartTest, BothScalesComeFromTheFightersCategoryRecord) {
  UseParams();
  CreatePlayerRecordStore();
  uint8_t* record = GetPlayerRecord(3);
  ASSERT_NE(record, nullptr);
  // 0xFFFF in both: the first value is signed, the second unsigned.
  StoreBE16(record + fd::kIdRecordFirstSize, 0xFFFF);
  StoreBE16(record + fd::kIdRecordSecondSize, 0xFFFF);
  params_.shortEntries[1].codeWord = 356;
  params_.entries[0].floatA = 9.0f;
  OnlineSessionScreen s(nullptr, nullptr, 2);
  s.SetUpSlotZeroParams();
  EXPECT_FLOAT_EQ(params_.entries[0].floatA, -frontend_data::kParticipantScale);
  EXPECT_FLOAT_EQ(params_.entries[0].floatB, 65535.0f * frontend_data::kParticipantScale);
  EXPECT_EQ(params_.entries[0].id, 356u);
  DestroyPlayerRecordStore();
}

TEST_F(SessionMatchStartTest, TheRebuildWaitsForTheNewActor) {
  UseParams();
  UseSlots();
  OnlineSessionScreen s(nullptr, nullptr, 2);
  s.sessionState = fd::kSessionStateSlotWait;
  // Slot 0 names a fighter whose data is not loaded: not ready.
  params_.shortEntries[0].codeWord = 50;
  s.StepSessionRebuild();
  EXPECT_EQ(s.sessionState, fd::kSessionStateSlotWait);
  params_.shortEntries[0].codeWord = 51200;
  s.StepSessionRebuild();  // the record is empty: ready
  EXPECT_EQ(s.sessionState, fd::kSessionStateSlotRebuild);
  s.StepSessionRebuild();  // an empty record builds nothing
  EXPECT_EQ(s.sessionState, fd::kSessionStateSlotRebuildWait);
  s.StepSessionRebuild();
  EXPECT_EQ(s.state, 5);  // no entry below its ready state, no word A
  // Other states do nothing.
  OnlineSessionScreen t(nullptr, nullptr, 2);
  t.sessionState = fd::kSessionStateMatchPrepare;
  t.StepSessionRebuild();
  EXPECT_EQ(t.sessionState, fd::kSessionStateMatchPrepare);
}

TEST_F(SessionMatchStartTest, TheSelectionsRecordCheckAsksTheHostAndWaits) {
  CreateSceneLoadDirector();
  ASSERT_NE(gSceneLoadDirector, nullptr);
  ModeSetupContext context;
  context.selection->valid = 1;
  context.selection->category = 4;
  OnlineSessionScreen s(nullptr, &context, 2);
  s.sessionSubState = fd::kSessionSubStateCheck;
  s.CheckSelectionRecord();
  EXPECT_EQ(s.sessionSubState, fd::kSessionSubStateIdleWait);
  EXPECT_EQ(gSceneLoadDirector->request[0], 4);
  EXPECT_EQ(gSceneLoadDirector->request[6], 0);
  // The request keeps the host busy: the wait holds.
  ASSERT_NE(IsStagePending(), 0);
  s.WaitRegistryIdle();
  EXPECT_EQ(s.sessionSubState, fd::kSessionSubStateIdleWait);
  ClearStagePending();
  s.WaitRegistryIdle();
  EXPECT_EQ(s.sessionSubState, fd::kSessionSubStateReady);
  DestroySceneLoadDirector();
}

TEST_F(SessionMatchStartTest, TableEventsShowOneAFrameWhileThePanelIsFree) {
  OnlineSessionScreen s(nullptr, nullptr, 2);
  table_.lobby.AppendRingMessage("a", 0);
  table_.lobby.AppendRingMessage("b", 3);
  s.ShowNextTableEvent();
  EXPECT_EQ(s.fadePanel->state, TimedBanner::kAppearing);
  EXPECT_EQ(s.fadePanel->message[0], 'a');
  EXPECT_STREQ(overlay_.elements[fd::kTimedBannerElement].content, s.fadePanel->message);
  EXPECT_EQ(table_.lobby.ring.count, 1u);
  // The banner is busy: nothing more shows, the queue keeps the event.
  s.ShowNextTableEvent();
  EXPECT_EQ(s.fadePanel->message[0], 'a');
  for (int i = 0; i < kTableEventCapacity; ++i) table_.lobby.AppendRingMessage("a", 2);
  EXPECT_EQ(table_.lobby.ring.count, uint32_t(kTableEventCapacity));
  s.fadePanel->state = TimedBanner::kIdle;
  s.ShowNextTableEvent();
  EXPECT_EQ(s.fadePanel->message[0], 'b');
  EXPECT_EQ(table_.lobby.ring.count, uint32_t(kTableEventCapacity - 1));
}

// A name that fills the event's 16 bytes reaches the banner whole, without
// reading past them.
TEST_F(SessionMatchStartTest, AFullLengthEventNameReachesTheBanner) {
  OnlineSessionScreen s(nullptr, nullptr, 2);
  table_.lobby.AppendRingMessage("", 0);
  std::memcpy(table_.lobby.ring.entries[table_.lobby.ring.head].text, "ABCDEFGHIJKLMNOP", kRingTextBytes);
  s.ShowNextTableEvent();
  EXPECT_EQ(std::string(s.fadePanel->message).substr(0, 17), "ABCDEFGHIJKLMNOP ");
}

// Runs the session screen's updates for `frames` frames under a pad script
// that waits for `event` and then closes; on `changeFrame` the member's
// lobby record takes `state`. Answers the frame the close came on, -1 for none.
template <class Lobby>
int CloseFrameOfLobbyWait(Lobby& lobby, const char* event, uint64_t frames, uint64_t changeFrame,
                          uint32_t member, uint32_t state) {
  zorn::xapi::ResetTestFramesForTests();
  int closedOn = -1;
  uint64_t frame = 0;
  zorn::xapi::SetTestCloseHandler([&] { closedOn = int(frame); });
  std::vector<zorn::xapi::PadScriptEntry> entries;
  std::string error;
  EXPECT_TRUE(
      zorn::xapi::ParsePadScript(std::string("wait event ") + event + "\n+0 close\n", &entries, &error))
      << error;
  zorn::xapi::ArmPadScript(std::move(entries));
  OnlineSessionScreen s(nullptr, nullptr, 2);
  for (; frame < frames; ++frame) {
    zorn::xapi::BeginTestFrame(frame);
    if (frame == changeFrame) lobby.SetUserState(member, state);
    s.UpdateOnlineSessionScreen();
    zorn::xapi::EndTestFrame(frame);
  }
  EXPECT_EQ(GetTableUserState(&lobby, int32_t(member)), int32_t(state)) << member;
  zorn::xapi::SetTestCloseHandler(nullptr);
  zorn::xapi::ResetTestFramesForTests();
  return closedOn;
}

// A scripted player who waits in the lobby for the other player waits for
// the other member's record to come in: the wait ends on the frame after
// the lobby's update that shows it. The own record alone ends none.
TEST_F(SessionMatchStartTest, TheOtherMembersRecordComingInEndsAWaitForTheOtherPlayer) {
  struct Case {
    uint32_t member;  // whose record comes in on frame 2
    int closedOn;     // -1: the script's close never came
  };
  for (const Case& c : {Case{1, 3}, Case{0, -1}}) {
    table_.lobby.SetUserState(0, 0);
    table_.lobby.SetUserState(1, 0);
    EXPECT_EQ(CloseFrameOfLobbyWait(table_.lobby, "member_joined", 6, 2, c.member, 4), c.closedOn)
        << c.member;
  }
}

// A host that waits for the other player to leave its lobby waits for the
// other member's record to empty: the wait ends on the frame after the
// update that shows it gone. The own record emptying, or a record that was
// never in use, ends none.
TEST_F(SessionMatchStartTest, TheOtherMembersRecordGoingEndsAWaitForTheOtherPlayersLeave) {
  struct Case {
    uint32_t member;  // whose record empties on frame 3
    uint32_t before;  // that record's state until then
    int closedOn;     // -1: the script's close never came
  };
  for (const Case& c : {Case{1, 4, 4}, Case{0, 4, -1}, Case{1, 0, -1}}) {
    table_.lobby.SetUserState(0, 9);
    table_.lobby.SetUserState(1, 9);
    table_.lobby.SetUserState(c.member, c.before);
    EXPECT_EQ(CloseFrameOfLobbyWait(table_.lobby, "lobby_record_left", 7, 3, c.member, 0), c.closedOn)
        << c.member << " " << c.before;
  }
}

TEST_F(SessionMatchStartTest, TheRosterRefreshShowsAUserOnceEntered) {
  OnlineSessionScreen s(nullptr, nullptr, 2);
  s.OpenSessionRecordScreen();
  RecordScreen* screen = gPlayerRecordSession->screen;
  ASSERT_NE(screen, nullptr);
  GiveRecordScreenParts(screen, &layer_, gPlayerRecordSession->entryId);
  // Side 0's record values start hidden.
  const Scene2DElement& valueText = layer_.At(kSideHeaderGroup, kSideValueTextAElement);
  SetSideStatsHidden(screen->panel, 0, 1);
  table_.SetState(0, 8);
  s.RefreshSessionRoster();
  EXPECT_EQ(s.rosterShown, 0);
  EXPECT_EQ(valueText.hidden, 1u);
  table_.SetState(0, 9);
  s.RefreshSessionRoster();
  EXPECT_EQ(s.rosterShown, 1);
  // The user's record and name are shown on side 0.
  EXPECT_EQ(valueText.hidden, 0u);
  EXPECT_STREQ(GetSideName(screen->panel, 0), GetOnlineUserNameText(0));
  EXPECT_EQ(layer_.At(kSideHeaderGroup, kSideNameLineElement).hidden, 0u);
  SetSideStatsHidden(screen->panel, 0, 1);
  s.RefreshSessionRoster();
  EXPECT_EQ(valueText.hidden, 1u);  // shown once
  // Dropping back to 8 or below hides the roster again.
  table_.SetState(0, 3);
  s.RefreshSessionRoster();
  EXPECT_EQ(s.rosterShown, 0);
}

TEST_F(SessionMatchStartTest, TheRosterRefreshRetriesWhileThePersistentRecordIsRefused) {
  // Without the persistent records the request is refused every frame.
  OnlineSessionScreen s(nullptr, nullptr, 2);
  s.OpenSessionRecordScreen();
  GiveRecordScreenParts(gPlayerRecordSession->screen, &layer_, gPlayerRecordSession->entryId);
  SetSideStatsHidden(gPlayerRecordSession->screen->panel, 0, 1);
  DestroyFighterSlotController();
  table_.SetState(0, 9);
  for (int i = 0; i < 3; ++i) s.RefreshSessionRoster();
  EXPECT_EQ(s.rosterShown, 0);
  EXPECT_EQ(layer_.At(kSideHeaderGroup, kSideValueTextAElement).hidden, 1u);  // not shown
}

TEST_F(SessionMatchStartTest, TheOpeningWithAHandedOnRecordGoesStraightToTheSessionEntryAndIdles) {
  SetSessionFlag(1);
  OnlineSessionScreen s(nullptr, nullptr, 2);
  s.RunSessionOpening();
  EXPECT_EQ(s.sessionState, fd::kSessionStateStartEntry);
  EXPECT_EQ(GetStepCode(&s), fd::kStepIdle);
  EXPECT_EQ(s.state, 1);
}

TEST_F(SessionMatchStartTest, TheIdleEntryMakesTheSessionsSideObjectOnce) {
  table_.SetCounts(1, 1);
  OnlineSessionScreen s(nullptr, nullptr, 2);
  s.ResumeStep();
  ASSERT_NE(gOnlineSideObject, nullptr);
  EXPECT_EQ(gOnlineSideObject->first, 0);
  EXPECT_EQ(gOnlineSideObject->second, 1);
  EXPECT_EQ(GetStepCode(&s), fd::kStepIdle);
  EXPECT_EQ(s.state, 1);
  // An existing side object is kept.
  table_.SetCounts(2, 2);
  s.params.elements[0].finished = 1;
  s.ResumeStep();
  EXPECT_EQ(gOnlineSideObject->second, 1);
  EXPECT_EQ(s.state, 2);
}

TEST_F(SessionMatchStartTest, OpeningResetsTheCursors) {
  OnlineSessionScreen s(nullptr, nullptr, 2);
  s.axisA.cursor = 4;
  s.axisB.count = 7;
  s.ResumeStep();
  EXPECT_EQ(s.state, 1);
  EXPECT_EQ(s.axisA.cursor, 0);
  EXPECT_EQ(s.axisB.count, 1);
}

TEST_F(SessionMatchStartTest, TheOpeningWithoutOneRunsTheStates) {
  OnlineSessionScreen s(nullptr, nullptr, 2);
  s.RunSessionOpening();
  EXPECT_EQ(s.sessionState, fd::kSessionStateRecordScreenOpening);  // the record screen was asked for
  EXPECT_NE(gPlayerRecordSession->screen, nullptr);
}

TEST_F(SessionMatchStartTest, TheUpdateHoldsTheStatesWhileTheFailureNoticeShows) {
  OnlineSessionScreen s(nullptr, nullptr, 2);
  GetGameRootPart()->words[GameRootPart::kFailureNoticeFlag] = 1;
  s.UpdateOnlineSessionScreen();
  EXPECT_EQ(s.sessionState, fd::kSessionStateOpenRecordScreen);
  GetGameRootPart()->words[GameRootPart::kFailureNoticeFlag] = 0;
  s.UpdateOnlineSessionScreen();
  EXPECT_EQ(s.sessionState, fd::kSessionStateRecordScreenOpening);
}

TEST_F(SessionMatchStartTest, StatesTwentyToTwentyTwoRunWhileThePanelIsOpen) {
  OnlineSessionScreen s(nullptr, nullptr, 2);
  s.sessionState = fd::kSessionStateRosterPanelWait;
  table_.link.lobbyRequest = 1;
  s.OnWaitPanelOpen();
  EXPECT_EQ(s.sessionState, fd::kSessionStateRosterConfirm);
  s.sessionState = fd::kSessionStateRosterPanelClose;
  s.OnWaitPanelOpen();
  EXPECT_EQ(GetStepCode(&s), 36);
  // The panel closed: the restart into the match start.
  s.OnWaitPanelClosed();
  EXPECT_EQ(s.sessionState, fd::kSessionStateRestart);
  EXPECT_EQ(GetStepCode(&s), fd::kStepIdle);
  // Other states are left to the idle update.
  s.sessionState = fd::kSessionStateRosterRetryWait;
  s.OnWaitPanelOpen();
  EXPECT_EQ(s.sessionState, fd::kSessionStateRosterRetryWait);
}

namespace {

// Runs the screen's frames until the condition holds (at most 50).
template <typename Condition>
bool RunUntil(OnlineSessionScreen& s, Condition condition) {
  for (int i = 0; i < 50; ++i) {
    if (condition()) return true;
    s.ObjectFrameRun();
  }
  return condition();
}

}  // namespace

// The whole road through the screen's frames: the record screen opened and
// the session entered, the record handed on, the wait for the others, the
// countdown with the fighters and the match prepared, the roster copied
// while its panel is open, then the match start to the leave with the
// choice, which the mode set-up reads as the start of the match.
TEST_F(SessionMatchStartTest, FromTheFirstStateToTheMatchStart) {
  UseSetup();
  FrontEndState frontEnd{0};
  frontEnd.requestOutcome = 1;
  gFrontEndState = &frontEnd;
  ModeSetupContext context;
  OnlineSessionScreen s(nullptr, &context, 2);
  s.ObjectFrameRun();
  ASSERT_EQ(s.sessionState, fd::kSessionStateRecordScreenOpening);
  ScriptedRecordScreen* screen = ScriptRecordScreen(gPlayerRecordSession);
  screen->answersQuery = 1;
  ASSERT_TRUE(RunUntil(s, [&] { return s.sessionState == fd::kSessionStateStartEntry; }));
  // The screen's opening curve has run: it becomes active.
  s.params.elements[0].finished = 1;
  ASSERT_TRUE(RunUntil(s, [&] { return s.state == 2; }));
  EXPECT_EQ(GetStepCode(&s), fd::kStepIdle);
  // The lobby's Join goes out and is accepted: the session is entered.
  Allow(lobby_wire::kJoin);
  ASSERT_TRUE(RunUntil(s, [&] { return s.sessionState == fd::kSessionStateEntryWait; }));
  table_.Answer(fd::kSessionOpEnter, 1);
  ASSERT_TRUE(RunUntil(s, [&] { return s.sessionState == fd::kSessionStateSelected; }));
  // The record screen hands the record on (its entry done): the wait, then
  // the others.
  GiveRecordScreenParts(screen, &layer_, gPlayerRecordSession->entryId);
  RecordEntry* entry = RecordScreenFindEntry(screen, gPlayerRecordSession->entryId);
  ASSERT_NE(entry, nullptr);
  entry->entryState = kRecordEntryDone;
  gPlayerRecordSession->state = PlayerRecordSession::kWaitEntryReset;
  // Both records hold their data: the Lock goes out and is accepted, both
  // records are locked and the countdown runs on.
  AllAt(lobby_wire::kStateData);
  Allow(lobby_wire::kLock);
  ASSERT_TRUE(RunUntil(s, [&] { return s.sessionState == fd::kSessionStatePlayersJoinedWait; }));
  table_.Answer(fd::kSessionOpOthers, 1);
  AllAt(lobby_wire::kStateLocked);
  ASSERT_TRUE(RunUntil(s, [&] { return s.sessionState == fd::kSessionStateCountdown; }));
  // The countdown's sub-steps run to the prepared match.
  ASSERT_TRUE(RunUntil(s, [&] { return s.sessionSubState == fd::kSessionSubStateReady; }));
  EXPECT_EQ(gMatchSetup->U32(MatchSetupLayout::kModeNumber), 0u);
  // The panel's count comes: the roster request, the roster, its panel.
  s.timedPanel->expired = 1;
  Allow(lobby_wire::kCommit);
  ASSERT_TRUE(RunUntil(s, [&] { return s.sessionState == fd::kSessionStateRosterRequestWait; }));
  table_.Answer(fd::kSessionOpRoster, 1);
  AllAt(lobby_wire::kStateCommitted);
  ASSERT_TRUE(RunUntil(s, [&] { return s.sessionState == fd::kSessionStateRosterPanelWait; }));
  EXPECT_EQ(GetStepCode(&s), 35);
  EXPECT_NE(gOnlineSessionObject, nullptr);
  EXPECT_EQ(gOnlineSessionObject->participantCount, 2u);
  // The panel's states, then the restart into the match start.
  // The lobby's service request begins and finishes.
  table_.link.lobbyRequest = 1;
  table_.link.settle = 1;
  ASSERT_TRUE(RunUntil(s, [&] { return s.sessionState == fd::kSessionStateRecordScreenWait; }));
  screen->state = 5;
  screen->MarkDone();
  ASSERT_TRUE(RunUntil(s, [&] { return s.state == 5; }));
  EXPECT_EQ(s.sessionState, fd::kSessionStateMatchPrepare);
  EXPECT_EQ(s.exitCode, screen_exit::kChoice);
  EXPECT_EQ(gPlayerRecordSession->screen, nullptr);  // closed on the way out
  FreeOnlineSessionObject();
  gFrontEndState = nullptr;
}

// Leaving without a choice: the back leave's steps, then the rebuild of
// slot 0's fighter, whose end finishes the leave with the back exit.
TEST_F(SessionMatchStartTest, LeavingBackRebuildsSlotZeroBeforeTheScreenIsDone) {
  UseParams();
  UseSlots();
  OnlineSessionScreen s(nullptr, nullptr, 2);
  s.params.elements[0].finished = 1;
  s.LeaveScreen();
  ASSERT_EQ(s.state, 4);
  ASSERT_TRUE(RunUntil(s, [&] { return s.sessionState == fd::kSessionStateSlotWait; }));
  EXPECT_EQ(GetFighterSlotController(), nullptr);  // released on the way
  ASSERT_TRUE(RunUntil(s, [&] { return s.state == 5; }));
  EXPECT_EQ(s.sessionState, fd::kSessionStateSlotRebuildWait);
  EXPECT_EQ(s.exitCode, screen_exit::kBack);
}
